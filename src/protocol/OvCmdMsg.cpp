/*
 * Holds one command message as a byte vector and, alongside it, a readable record of its fields as
 * "name = text" lines and CSV cells. TOvCmdMsgRx turns a '$'-led hex line into bytes, checks and
 * strips the trailing CRC-16, then reads fields in order through the cursor fDecodeIdx.
 * TOvCmdMsgTx writes fields into fBytes and wraps them as a '#'-led hex line with its CRC. Every
 * Read and Write both moves the bytes and calls an AddField method, so the record follows the wire
 * order; the record is kept only while fRecordsFields is set. Multi-byte values are little-endian
 * in both directions.
 */
#include "protocol/OvCmdMsg.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "util/KvCrc.h"
#include "util/KvCsv.h"
#include "util/KvFormat.h"
#include "util/KvHex.h"

const char* const OV_FIELD_ERROR_TEXT = "An error occured reading this value.";

namespace {

// Builds "name = text", such as "CmdId = SYS_INFO (0x02)".
std::string FieldLine(const std::string& name, const std::string& text) {
  std::string line;
  line.reserve(name.size() + 3 + text.size());
  line += name;
  line += " = ";
  line += text;
  return line;
}

uint16_t CrcOfBytes(const std::vector<uint8_t>& bytes) {
  // The CRC covers only the message body, never its own two bytes, in both directions.
  return static_cast<uint16_t>(TKvCrc::CalcBuffer(bytes.data(), bytes.size(), KV_CRC16_POLY));
}

void AppendHexByte(std::string& text, unsigned b) {
  text += HexDigitChar(b >> 4);
  text += HexDigitChar(b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TOvCmdMsg

TOvCmdMsg::TOvCmdMsg() = default;
TOvCmdMsg::~TOvCmdMsg() = default;

void TOvCmdMsg::Delete(int i) {
  // An index outside 0..Count()-1 is ignored.
  if (i >= 0 && i < Count()) fBytes.erase(fBytes.begin() + i);
}

void TOvCmdMsg::ClearFields() {
  // Both records are cleared together so that lines and cells stay in the same field order.
  fFieldStrings.clear();
  fCsvParams.clear();
}

std::string TOvCmdMsg::GetCsv() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // Milliseconds of the same instant as t, taken from the epoch count modulo 1000.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r is the reentrant POSIX form and writes into local, not into shared storage.
  localtime_r(&t, &local);
  return GetCsvAt(local, static_cast<int>(ms));
}

std::string TOvCmdMsg::GetCsvAt(const std::tm& local, int ms) const {
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The timestamp is always the
  // first cell of the row.
  std::string result =
      KvFormat("%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
               local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
  // Reals carry the locale's decimal separator, which may be the comma: such cells are quoted
  // so that a spreadsheet reads each as one cell.
  for (const std::string& cell : fCsvParams) KvCsvAppend(result, cell);
  return result;
}

void TOvCmdMsg::AddField(const std::string& name, const std::string& text) {
  if (!fRecordsFields) return;
  fFieldStrings.push_back(FieldLine(name, text));
}

// This adds only a text line and no CSV cell, so a row with a failed read is one cell shorter.
void TOvCmdMsg::AddFieldError(const std::string& name) {
  AddField(name, OV_FIELD_ERROR_TEXT);
}

void TOvCmdMsg::AddFieldHex(const std::string& name, uint64_t value, int digits) {
  // The guard is repeated because the CSV cell is pushed outside AddField. Example: value 10 with
  // 2 digits shows "0x0A (10)" and stores the cell "10".
  if (!fRecordsFields) return;
  const auto v = static_cast<unsigned long long>(value);
  AddField(name, KvFormat("0x%.*llX (%llu)", digits, v, v));
  fCsvParams.push_back(KvFormat("%llu", v));
}

void TOvCmdMsg::AddFieldInt(const std::string& name, int64_t value) {
  if (!fRecordsFields) return;
  std::string text = KvFormat("%lld", static_cast<long long>(value));
  AddField(name, text);
  fCsvParams.push_back(std::move(text));
}

void TOvCmdMsg::AddFieldReal(const std::string& name, double value) {
  if (!fRecordsFields) return;
  std::string text = KvFormatReal(value, 15);
  AddField(name, text);
  fCsvParams.push_back(std::move(text));
}

void TOvCmdMsg::AddFieldBool(const std::string& name, bool value) {
  if (!fRecordsFields) return;
  const char* text = value ? "TRUE" : "FALSE";
  AddField(name, text);
  fCsvParams.emplace_back(text);
}

void TOvCmdMsg::AddFieldCmdId(const std::string& name, EOvCmdId value) {
  if (!fRecordsFields) return;
  std::string text = TOvCmdDefs::GetCmdIdString(value);
  // The name becomes the cell, and the code appears only in the text line, such as "SYS_INFO
  // (0x02)".
  AddField(name, KvFormat("%s (0x%.2X)", text.c_str(), static_cast<unsigned>(value)));
  fCsvParams.push_back(std::move(text));
}

void TOvCmdMsg::AddFieldCmdStatus(const std::string& name, EOvCmdStatus value) {
  if (!fRecordsFields) return;
  std::string text = TOvCmdDefs::GetCmdStatusString(value);
  AddField(name, KvFormat("%s (0x%.2X)", text.c_str(), static_cast<unsigned>(value)));
  fCsvParams.push_back(std::move(text));
}

void TOvCmdMsg::AddFieldBeaconId(const std::string& name, uint8_t value) {
  if (!fRecordsFields) return;
  const std::string text = TOvCmdDefs::GetBeaconIdString(value);
  AddField(name, KvFormat("%s (0x%.1X)", text.c_str(), static_cast<unsigned>(value)));
  // Unlike the other coded fields, the beacon's cell is its number, not its name.
  fCsvParams.push_back(KvFormat("%u", static_cast<unsigned>(value)));
}

void TOvCmdMsg::AddFieldMsgType(const std::string& name, uint8_t value) {
  if (!fRecordsFields) return;
  std::string text = TOvCmdDefs::GetMsgTypeString(value);
  AddField(name, KvFormat("%s (0x%.1X)", text.c_str(), static_cast<unsigned>(value)));
  fCsvParams.push_back(std::move(text));
}

void TOvCmdMsg::AddFieldPayloadId(const std::string& name, uint8_t value) {
  if (!fRecordsFields) return;
  std::string text = TOvCmdDefs::GetPayloadIdString(value);
  AddField(name, KvFormat("%s (0x%.1X)", text.c_str(), static_cast<unsigned>(value)));
  fCsvParams.push_back(std::move(text));
}

void TOvCmdMsg::AddFieldBytes(const std::string& name, const uint8_t* data, size_t len) {
  if (!fRecordsFields) return;
  // An empty or null block records neither a line nor any cells.
  if (len == 0 || data == nullptr) return;
  std::string chars;
  std::string codes;
  chars.reserve(len);
  codes.reserve(len * 6);
  for (size_t i = 0; i < len; ++i) {
    const uint8_t b = data[i];
    // Example: bytes 72, 105, 10 named "Data" give the line "Data[3] = 'Hi.' (0x48, 0x69, 0x0A)"
    // and the three cells "72", "105", "10".
    chars += (b >= 32 && b <= 126) ? static_cast<char>(b) : '.';
    if (i > 0) codes += ", ";
    codes += "0x";
    AppendHexByte(codes, b);
    fCsvParams.push_back(KvFormat("%u", static_cast<unsigned>(b)));
  }
  AddField(KvFormat("%s[%zu]", name.c_str(), len), "'" + chars + "' (" + codes + ")");
}

// ---------------------------------------------------------------------------------------------
// TOvCmdMsgRx

TOvCmdMsgRx::TOvCmdMsgRx() = default;
TOvCmdMsgRx::~TOvCmdMsgRx() = default;

TOvCmdMsgRxDecode TOvCmdMsgRx::DecodeStr(const std::string& msgStr, int maxLen) {
  // Every decode starts from an empty buffer, empty records and a zero cursor, so a refused line
  // leaves no trace of an earlier one.
  Clear();
  ClearFields();
  fDecodeMsgStr.clear();
  fDecodeValid = false;
  fDecodeMsgBytes = 0;
  fDecodeIdx = 0;
  fCsumRx = 0;
  fCsumCalc = 0;
  fDecodeMsgStr.reserve(msgStr.size());
  fBytes.reserve(msgStr.size() / 2);

  bool synced = false;
  bool haveHigh = false;
  uint8_t high = 0;
  for (char ch : msgStr) {
    // A '$' anywhere starts or restarts the sync and drops a pending half byte. Characters before
    // the first '$' are ignored.
    if (ch == '$') {
      synced = true;
      haveHigh = false;
      fDecodeMsgStr += ch;
      continue;
    }
    if (!synced) continue;
    // A line end stops decoding; anything after it is not read.
    if (ch == '\r' || ch == '\n') break;
    uint8_t nibble;
    // Once synced, any character other than a hex digit, '$', CR or LF refuses the line, including
    // spaces.
    if (!HexDigitValue(ch, nibble)) return cdec_BAD_CHAR;
    fDecodeMsgStr += ch;
    if (!haveHigh) {
      high = nibble;
      haveHigh = true;
      continue;
    }
    haveHigh = false;
    // maxLen counts bytes including the two CRC bytes, and zero or less means no limit. The check
    // comes before Add, so the first byte beyond maxLen is the one refused.
    if (maxLen > 0 && Count() >= maxLen) return cdec_BAD_LEN_OVER;
    // Two digits make one byte: "4A" gives 0x4A. A last lone digit is never added.
    Add(static_cast<uint8_t>((high << 4) | nibble));
    ++fDecodeMsgBytes;
  }
  if (!synced) return cdec_NO_SYNC;
  // The line needs at least one body byte plus the two CRC bytes.
  if (Count() < 3) return cdec_BAD_LEN_UNDER;
  if (!CheckCsum()) return cdec_BAD_CSUM;

  // Fields are read from the start of the body, after CheckCsum has removed the CRC.
  SetDecodeIdx(0);
  const TOvCmdMsgRxDecode status = DecodeFields();
  fDecodeValid = status == cdec_OK;
  return status;
}

void TOvCmdMsgRx::SetDecodeIdx(int index) {
  // The index is clamped to the last byte, and to 0 on an empty buffer.
  fDecodeIdx = index < Count() ? index : Count() - 1;
  if (fDecodeIdx < 0) fDecodeIdx = 0;
}

uint16_t TOvCmdMsgRx::ExtractCsum() {
  if (Count() < 2) return 0;
  // Example: a message ending in 0x34, 0x12 carries the CRC 0x1234.
  const uint16_t low = fBytes[fBytes.size() - 2];
  const uint16_t high = fBytes[fBytes.size() - 1];
  // The CRC bytes are removed so that reads and CalcCsum see only the body. The cursor is pulled
  // back if it points past the new end.
  fBytes.resize(fBytes.size() - 2);
  if (fDecodeIdx > Count()) fDecodeIdx = Count();
  return static_cast<uint16_t>(low | (high << 8));
}

bool TOvCmdMsgRx::CheckCsum() {
  // Extraction must come first; in the other order the computed CRC would include its own two
  // bytes.
  fCsumRx = ExtractCsum();
  fCsumCalc = CalcCsum();
  return fCsumRx == fCsumCalc;
}

uint16_t TOvCmdMsgRx::CalcCsum() const {
  return CrcOfBytes(fBytes);
}

TOvCmdMsgRxDecode TOvCmdMsgRx::DecodeFields() {
  bool error = false;
  // Only the command id is read here, and a missing byte maps to BAD_LEN_UNDER.
  fCmdId = ReadCmdId("CmdId", error);
  return error ? cdec_BAD_LEN_UNDER : cdec_OK;
}

bool TOvCmdMsgRx::Take(const std::string& name, size_t size, bool& error) {
  // Take never clears error, so a caller may chain several reads and test error once. A short read
  // records an error line and leaves the cursor where it was.
  const int idx = std::clamp(fDecodeIdx, 0, Count());
  fDecodeIdx = idx;
  if (static_cast<size_t>(Count() - idx) >= size) return true;
  error = true;
  AddFieldError(name);
  return false;
}

uint64_t TOvCmdMsgRx::Fetch(size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    // Little-endian: bytes 0x34, 0x12 with size 2 give 0x1234. Fetch has no bounds check of its
    // own and relies on Take before it.
    value |= static_cast<uint64_t>(fBytes[static_cast<size_t>(fDecodeIdx) + i]) << (8 * i);
  }
  fDecodeIdx += static_cast<int>(size);
  return value;
}

uint8_t TOvCmdMsgRx::ReadUInt8(const std::string& name, uint8_t def, bool& error) {
  if (!Take(name, 1, error)) return def;
  const auto v = static_cast<uint8_t>(Fetch(1));
  AddFieldHex(name, v, 2);
  return v;
}

bool TOvCmdMsgRx::ReadBool(const std::string& name, bool def, bool& error) {
  if (!Take(name, 1, error)) return def;
  const bool v = Fetch(1) != 0;
  AddFieldBool(name, v);
  return v;
}

int16_t TOvCmdMsgRx::ReadInt16(const std::string& name, int16_t def, bool& error) {
  if (!Take(name, 2, error)) return def;
  // The two bytes are reinterpreted as two's complement, so 0xFFFE gives -2.
  const auto v = static_cast<int16_t>(static_cast<uint16_t>(Fetch(2)));
  AddFieldInt(name, v);
  return v;
}

uint16_t TOvCmdMsgRx::ReadUInt16(const std::string& name, uint16_t def, bool& error) {
  if (!Take(name, 2, error)) return def;
  const auto v = static_cast<uint16_t>(Fetch(2));
  AddFieldHex(name, v, 4);
  return v;
}

int32_t TOvCmdMsgRx::ReadInt32(const std::string& name, int32_t def, bool& error) {
  if (!Take(name, 4, error)) return def;
  const auto v = static_cast<int32_t>(static_cast<uint32_t>(Fetch(4)));
  AddFieldInt(name, v);
  return v;
}

uint32_t TOvCmdMsgRx::ReadUInt32(const std::string& name, uint32_t def, bool& error) {
  if (!Take(name, 4, error)) return def;
  const auto v = static_cast<uint32_t>(Fetch(4));
  AddFieldHex(name, v, 8);
  return v;
}

float TOvCmdMsgRx::ReadSingle(const std::string& name, float def, bool& error) {
  if (!Take(name, 4, error)) return def;
  const auto bits = static_cast<uint32_t>(Fetch(4));
  float v;
  // memcpy copies the four bytes' bit pattern into the float unchanged.
  std::memcpy(&v, &bits, sizeof v);
  AddFieldReal(name, v);
  return v;
}

double TOvCmdMsgRx::ReadScaled(const std::string& name, double def, double divisor, size_t size,
                               bool isSigned, bool& error) {
  if (!Take(name, size, error)) return def;
  const uint64_t raw = Fetch(size);
  double v;
  // Example: signed with size 2, raw 0xFF9C is -100, and divisor 10 gives -10.0. A signed size
  // other than 2 is read as 32 bits.
  if (!isSigned) {
    v = static_cast<double>(raw);
  } else if (size == 2) {
    v = static_cast<int16_t>(static_cast<uint16_t>(raw));
  } else {
    v = static_cast<int32_t>(static_cast<uint32_t>(raw));
  }
  v /= divisor;
  AddFieldReal(name, v);
  return v;
}

double TOvCmdMsgRx::ReadInt16Scaled(const std::string& name, double def, double divisor,
                                    bool& error) {
  return ReadScaled(name, def, divisor, 2, true, error);
}

double TOvCmdMsgRx::ReadUInt16Scaled(const std::string& name, double def, double divisor,
                                     bool& error) {
  return ReadScaled(name, def, divisor, 2, false, error);
}

double TOvCmdMsgRx::ReadInt32Scaled(const std::string& name, double def, double divisor,
                                    bool& error) {
  return ReadScaled(name, def, divisor, 4, true, error);
}

double TOvCmdMsgRx::ReadUInt32Scaled(const std::string& name, double def, double divisor,
                                     bool& error) {
  return ReadScaled(name, def, divisor, 4, false, error);
}

double TOvCmdMsgRx::ReadUInt64Scaled(const std::string& name, double def, double divisor,
                                     bool& error) {
  return ReadScaled(name, def, divisor, 8, false, error);
}

EOvCmdId TOvCmdMsgRx::ReadCmdId(const std::string& name, bool& error) {
  // A short message returns INVALID here. ReadCmdStatus returns FAIL instead, and the id, type and
  // payload readers return 0.
  if (!Take(name, 1, error)) return EOvCmdId::INVALID;
  const auto v = static_cast<EOvCmdId>(Fetch(1));
  AddFieldCmdId(name, v);
  return v;
}

EOvCmdStatus TOvCmdMsgRx::ReadCmdStatus(const std::string& name, bool& error) {
  if (!Take(name, 1, error)) return EOvCmdStatus::FAIL;
  const auto v = static_cast<EOvCmdStatus>(Fetch(1));
  AddFieldCmdStatus(name, v);
  return v;
}

uint8_t TOvCmdMsgRx::ReadBeaconId(const std::string& name, bool& error) {
  if (!Take(name, 1, error)) return 0;
  const auto v = static_cast<uint8_t>(Fetch(1));
  AddFieldBeaconId(name, v);
  return v;
}

uint8_t TOvCmdMsgRx::ReadMsgType(const std::string& name, bool& error) {
  if (!Take(name, 1, error)) return 0;
  const auto v = static_cast<uint8_t>(Fetch(1));
  AddFieldMsgType(name, v);
  return v;
}

uint8_t TOvCmdMsgRx::ReadPayloadId(const std::string& name, bool& error) {
  if (!Take(name, 1, error)) return 0;
  const auto v = static_cast<uint8_t>(Fetch(1));
  AddFieldPayloadId(name, v);
  return v;
}

std::vector<uint8_t> TOvCmdMsgRx::ReadBytes(const std::string& name, uint16_t len, bool& error) {
  // On a short message the result is len zeros and no byte is consumed.
  if (!Take(name, len, error)) return std::vector<uint8_t>(len, 0);
  const auto first = fBytes.begin() + fDecodeIdx;
  std::vector<uint8_t> data(first, first + len);
  fDecodeIdx += len;
  AddFieldBytes(name, data.data(), data.size());
  return data;
}

std::vector<uint8_t> TOvCmdMsgRx::ReadBytesPadded(const std::string& name, int len) {
  fDecodeIdx = std::clamp(fDecodeIdx, 0, Count());
  const int remain = Count() - fDecodeIdx;
  // len 0 means all remaining bytes. A negative len, or 0 with nothing left, returns an empty
  // vector.
  if (len == 0) len = remain;
  if (len <= 0) return {};
  // Example: with 3 bytes left and len 5, the result is those 3 bytes and two zeros, the cursor
  // moves by 3 and the record shows all 5. No error is reported for the shortfall.
  std::vector<uint8_t> data(static_cast<size_t>(len), 0);
  const int n = std::min(len, remain);
  std::copy_n(fBytes.begin() + fDecodeIdx, n, data.begin());
  fDecodeIdx += n;
  AddFieldBytes(name, data.data(), data.size());
  return data;
}

void TOvCmdMsgRx::ReadBytesInto(const std::string& name, int len, uint8_t* buffer,
                                size_t bufferSize) {
  // The bytes are consumed even when buffer is null.
  const std::vector<uint8_t> data = ReadBytesPadded(name, len);
  if (buffer == nullptr) return;
  // buffer is zeroed over its whole size first, so a shorter read leaves no old bytes. Read bytes
  // beyond bufferSize are dropped.
  std::fill_n(buffer, bufferSize, 0);
  std::copy_n(data.begin(), std::min(data.size(), bufferSize), buffer);
}

// ---------------------------------------------------------------------------------------------
// TOvCmdMsgTx

TOvCmdMsgTx::TOvCmdMsgTx() = default;
TOvCmdMsgTx::~TOvCmdMsgTx() = default;

std::string TOvCmdMsgTx::EncodeStr(bool addCrLf) {
  // Both the bytes and the record are cleared, so repeated calls rebuild the same line instead of
  // appending to it.
  ClearFields();
  Clear();
  EncodeFields();
  const unsigned crc = CrcOfBytes(fBytes);
  std::string line;
  // One '#', two digits per byte, four for the CRC and two for CR LF.
  line.reserve(1 + 2 * fBytes.size() + 4 + 2);
  line += '#';
  for (uint8_t b : fBytes) AppendHexByte(line, b);
  // The CRC goes low byte first.
  AppendHexByte(line, crc & 0xFFu);
  AppendHexByte(line, crc >> 8);
  if (addCrLf) line += "\r\n";
  return line;
}

void TOvCmdMsgTx::EncodeFields() {
  WriteCmdId("CmdId", fCmdId);
}

void TOvCmdMsgTx::Put(uint64_t value, size_t size) {
  // Little-endian: 0x1234 with size 2 writes 0x34 then 0x12. Bytes above size are dropped.
  for (size_t i = 0; i < size; ++i) Add(static_cast<uint8_t>(value >> (8 * i)));
}

void TOvCmdMsgTx::WriteUInt8(const std::string& name, uint8_t value) {
  Put(value, 1);
  AddFieldHex(name, value, 2);
}

void TOvCmdMsgTx::WriteBool(const std::string& name, bool value) {
  // true is written as 0xFF, and ReadBool takes any nonzero byte as true.
  Put(value ? 0xFF : 0x00, 1);
  AddFieldBool(name, value);
}

void TOvCmdMsgTx::WriteInt16(const std::string& name, int16_t value) {
  Put(static_cast<uint16_t>(value), 2);
  AddFieldInt(name, value);
}

void TOvCmdMsgTx::WriteUInt16(const std::string& name, uint16_t value) {
  Put(value, 2);
  AddFieldHex(name, value, 4);
}

void TOvCmdMsgTx::WriteInt32(const std::string& name, int32_t value) {
  Put(static_cast<uint32_t>(value), 4);
  AddFieldInt(name, value);
}

void TOvCmdMsgTx::WriteUInt32(const std::string& name, uint32_t value) {
  Put(value, 4);
  AddFieldHex(name, value, 8);
}

void TOvCmdMsgTx::WriteSingle(const std::string& name, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put(bits, 4);
  AddFieldReal(name, value);
}

void TOvCmdMsgTx::WriteCmdId(const std::string& name, EOvCmdId value) {
  Put(static_cast<uint8_t>(value), 1);
  AddFieldCmdId(name, value);
}

void TOvCmdMsgTx::WriteBeaconId(const std::string& name, uint8_t value) {
  Put(value, 1);
  AddFieldBeaconId(name, value);
}

void TOvCmdMsgTx::WriteMsgType(const std::string& name, uint8_t value) {
  Put(value, 1);
  AddFieldMsgType(name, value);
}

void TOvCmdMsgTx::WriteBytes(const std::string& name, const uint8_t* buf, size_t len) {
  // A null buffer writes and records nothing.
  if (buf == nullptr) len = 0;
  fBytes.insert(fBytes.end(), buf, buf + len);
  AddFieldBytes(name, buf, len);
}

void TOvCmdMsgTx::WriteByteArray(const std::string& name, const std::vector<uint8_t>& data,
                                 size_t len) {
  // len 0 means the data's own size; otherwise the block is cut or zero-padded to len. {1, 2, 3}
  // with len 5 writes 1, 2, 3, 0, 0, and with len 2 writes 1, 2.
  if (len == 0) len = data.size();
  std::vector<uint8_t> out(len, 0);
  std::copy_n(data.begin(), std::min(len, data.size()), out.begin());
  WriteBytes(name, out.data(), out.size());
}

void TOvCmdMsgTx::WriteByteList(const std::string& name, const std::vector<uint8_t>& data,
                                size_t len) {
  // This writes the same bytes and record as WriteByteArray.
  WriteByteArray(name, data, len);
}
