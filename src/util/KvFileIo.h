#pragma once
// Whole-file reading with a size limit and crash-safe whole-file writing.
//
// Every file the program rewrites as a whole (INI files, the application log, beacon settings
// files) goes through KvWriteFileAtomic: the new content is written to a temporary file in the
// same folder, flushed to disk, and renamed over the old file. A crash, a full disk or a folder
// that refuses the write therefore never leaves a torn or empty file behind: either the new
// content is in place, or the old file is untouched and the call returns false with a reason.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Files above this size are refused by readers that read a whole file into memory.
constexpr std::size_t kKvMaxTextFileSize = 16u * 1024u * 1024u;

enum class TKvReadFileResult {
  Ok,       // the file was read
  Missing,  // the file does not exist (not an error for callers that start empty)
  Failed    // the file exists but could not be read, or is larger than the limit
};

// Reads the whole file at `path` into `data` (replaced). A file larger than `maxSize` bytes is
// refused without reading it. On Failed, `error` names the file and the reason.
TKvReadFileResult KvReadFile(const std::string& path, std::size_t maxSize, std::string& data,
                             std::string& error);

// Like KvReadFile, but a file larger than `maxSize` bytes gives its last `maxSize` bytes and
// sets `cut` (for files whose newest part matters, such as logs).
TKvReadFileResult KvReadFileTail(const std::string& path, std::size_t maxSize, std::string& data,
                                 std::string& error, bool& cut);

// Replaces the file at `path` with `data`, atomically. A symbolic link is followed and its
// target replaced; an existing file keeps its permission bits. An existing file that the
// running user may not write is refused (as writing it in place would be), not replaced. Returns
// false with `error` naming the file and the reason when any step fails; the old file is then
// unchanged and no temporary file is left behind.
bool KvWriteFileAtomic(const std::string& path, std::string_view data, std::string& error);

// Test seam: the steps of KvWriteFileAtomic at which a failure can be injected. The hook is
// called before each step; returning a non-zero errno value makes that step fail with it.
enum class TKvWriteStage { CreateTemp, Write, Sync, Close, Rename };
using TKvWriteFaultHook = std::function<int(TKvWriteStage)>;
// Installs a hook (an empty one removes it) and returns the previous one.
TKvWriteFaultHook KvSetWriteFaultHook(TKvWriteFaultHook hook);
