#include "util/KvFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

TKvWriteFaultHook& FaultHook() {
  static TKvWriteFaultHook hook;
  return hook;
}

// Returns the errno injected for a step, or 0.
int InjectedFault(TKvWriteStage stage) {
  const TKvWriteFaultHook& hook = FaultHook();
  return hook ? hook(stage) : 0;
}

std::string Describe(const char* what, const std::string& path, int err) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

// The file a write to `path` must replace: the target of a symbolic link, else `path` itself.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) != nullptr) return buf;
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a new, empty temporary file next to `target` and returns its descriptor (or -1).
int CreateTemp(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target);
  const std::size_t slash = target.find_last_of('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" +
               std::to_string(ticks % 1000000u) + "-" + std::to_string(counter++);
    // 0666 lets the process umask decide the mode of a new file, as for any other file.
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

TKvWriteFaultHook KvSetWriteFaultHook(TKvWriteFaultHook hook) {
  return std::exchange(FaultHook(), std::move(hook));
}

namespace {

TKvReadFileResult ReadFile(const std::string& path, std::size_t maxSize, bool keepTail,
                           std::string& data, std::string& error, bool& cut) {
  data.clear();
  error.clear();
  cut = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return TKvReadFileResult::Missing;
    error = Describe("Cannot open", path, errno);
    return TKvReadFileResult::Failed;
  }
  auto fail = [&](std::string text) {
    ::close(fd);
    data.clear();
    error = std::move(text);
    return TKvReadFileResult::Failed;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(Describe("Cannot examine", path, errno));
  if (S_ISDIR(st.st_mode)) return fail(Describe("Cannot read", path, EISDIR));
  const std::string tooLarge =
      "File \"" + path + "\" is larger than " + std::to_string(maxSize) + " bytes and was not read";
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxSize) {
    if (!keepTail) return fail(tooLarge);
    if (::lseek(fd, st.st_size - static_cast<off_t>(maxSize), SEEK_SET) < 0) {
      return fail(Describe("Cannot read", path, errno));
    }
    cut = true;
  }
  // Never hold more than the limit, even for a file that grows while it is read or a device
  // without a size: beyond it, the read is refused, or only the newest bytes are kept.
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Describe("Cannot read", path, errno));
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (data.size() > maxSize) {
      if (!keepTail) return fail(tooLarge);
      data.erase(0, data.size() - maxSize);
      cut = true;
    }
  }
  ::close(fd);
  return TKvReadFileResult::Ok;
}

}  // namespace

TKvReadFileResult KvReadFile(const std::string& path, std::size_t maxSize, std::string& data,
                             std::string& error) {
  bool cut = false;
  return ReadFile(path, maxSize, false, data, error, cut);
}

TKvReadFileResult KvReadFileTail(const std::string& path, std::size_t maxSize, std::string& data,
                                 std::string& error, bool& cut) {
  return ReadFile(path, maxSize, true, data, error, cut);
}

bool KvWriteFileAtomic(const std::string& path, std::string_view data, std::string& error) {
  error.clear();
  if (path.empty()) {
    error = "Cannot write a file without a name";
    return false;
  }
  const std::string target = ResolveTarget(path);
  // A file the user has protected against writing stays as it is: the rename would replace
  // it whatever its permissions say, as long as the folder is writable.
  if (::faccessat(AT_FDCWD, target.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = Describe("Cannot write", path, errno);
    return false;
  }
  std::string tempPath;
  int err = InjectedFault(TKvWriteStage::CreateTemp);
  const int fd = err ? -1 : CreateTemp(target, tempPath);
  if (fd < 0) {
    error = Describe("Cannot create a temporary file for", path, err ? err : errno);
    return false;
  }
  // From here on every failure removes the temporary file and leaves the target alone.
  auto fail = [&](const char* what, int code, bool open) {
    if (open) ::close(fd);
    ::unlink(tempPath.c_str());
    error = Describe(what, path, code);
    return false;
  };
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::fchmod(fd, st.st_mode & 07777);  // best effort: keep the old file's permissions
  }
  if ((err = InjectedFault(TKvWriteStage::Write)) != 0 || !WriteAll(fd, data)) {
    return fail("Cannot write", err ? err : errno, true);
  }
  if ((err = InjectedFault(TKvWriteStage::Sync)) != 0 || ::fsync(fd) != 0) {
    return fail("Cannot flush", err ? err : errno, true);
  }
  if ((err = InjectedFault(TKvWriteStage::Close)) != 0) return fail("Cannot close", err, true);
  if (::close(fd) != 0) return fail("Cannot close", errno, false);
  if ((err = InjectedFault(TKvWriteStage::Rename)) != 0 ||
      ::rename(tempPath.c_str(), target.c_str()) != 0) {
    return fail("Cannot replace", err ? err : errno, false);
  }
  // Make the rename itself durable. The new content is in place whatever this returns.
  const int dirFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}
