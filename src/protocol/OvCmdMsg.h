#pragma once
// Message objects: the bytes of one message (command identifier first, then little-endian
// fields), typed field readers and writers, and the record of every field handled as a
// "name = value" line and CSV cells.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "protocol/OvCmdDefs.h"

// Text recorded for a field that could not be read.
extern const char* const OV_FIELD_ERROR_TEXT;  // "An error occured reading this value."

class TOvCmdMsg {
 public:
  TOvCmdMsg();
  virtual ~TOvCmdMsg();

  // The message bytes.
  int Count() const { return static_cast<int>(fBytes.size()); }
  uint8_t Item(int i) const { return fBytes.at(static_cast<size_t>(i)); }
  void Add(uint8_t b) { fBytes.push_back(b); }
  void Delete(int i);
  void Clear() { fBytes.clear(); }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }

  EOvCmdId CmdId() const { return fCmdId; }

  // Local time now as "yyyy-mm-dd hh:nn:ss.zzz", then "," and each CSV cell in order.
  std::string GetCsv() const;
  // The same with a given local time and milliseconds.
  std::string GetCsvAt(const std::tm& local, int ms) const;
  const std::vector<std::string>& GetFields() const { return fFieldStrings; }
  std::vector<std::string> GetFieldsArray() const { return fFieldStrings; }
  const std::vector<std::string>& GetCsvParams() const { return fCsvParams; }

  // Whether the recorders below write. A receiver that makes the texts later from the line
  // (the journal, which shows them only when asked) decodes without them: the field lines and
  // CSV cells are most of a report's decoding time.
  bool RecordsFields() const { return fRecordsFields; }
  void SetRecordsFields(bool value) { fRecordsFields = value; }

  // Recorders: each appends one "name = text" line and, except AddField and AddFieldError,
  // its CSV cell(s); nothing while RecordsFields() is false.
  void AddField(const std::string& name, const std::string& text);
  void AddFieldError(const std::string& name);
  void AddFieldHex(const std::string& name, uint64_t value, int digits);
  void AddFieldInt(const std::string& name, int64_t value);
  void AddFieldReal(const std::string& name, double value);
  void AddFieldBool(const std::string& name, bool value);
  void AddFieldCmdId(const std::string& name, EOvCmdId value);
  void AddFieldCmdStatus(const std::string& name, EOvCmdStatus value);
  void AddFieldBeaconId(const std::string& name, uint8_t value);
  void AddFieldMsgType(const std::string& name, uint8_t value);
  void AddFieldPayloadId(const std::string& name, uint8_t value);
  // Nothing is recorded for an empty array.
  void AddFieldBytes(const std::string& name, const uint8_t* data, size_t len);

 protected:
  void ClearFields();  // clears the field lines and the CSV cells

  EOvCmdId fCmdId = EOvCmdId::INVALID;
  std::vector<uint8_t> fBytes;
  std::vector<std::string> fFieldStrings;
  std::vector<std::string> fCsvParams;
  bool fRecordsFields = true;
};

// A message received from the beacon.
class TOvCmdMsgRx : public TOvCmdMsg {
 public:
  TOvCmdMsgRx();
  ~TOvCmdMsgRx() override;

  // Parses a "$" line into the bytes, checks the CRC and decodes the fields. maxLen > 0 limits
  // the number of bytes taken from the line (CRC included).
  TOvCmdMsgRxDecode DecodeStr(const std::string& msgStr, int maxLen = 0);

  uint16_t ChecksumRx() const { return fCsumRx; }
  uint16_t ChecksumCalc() const { return fCsumCalc; }
  bool DecodeValid() const { return fDecodeValid; }
  const std::string& DecodeMsgStr() const { return fDecodeMsgStr; }
  int DecodeMsgBytes() const { return fDecodeMsgBytes; }
  int DecodeIdx() const { return fDecodeIdx; }

  // Read position := index if below the byte count, else the last byte (never below 0).
  void SetDecodeIdx(int index);
  // Removes the last two bytes and returns them little-endian; 0 and no change with fewer.
  uint16_t ExtractCsum();
  bool CheckCsum();
  virtual uint16_t CalcCsum() const;

  // Field readers. A reader that finds too few bytes sets `error` (never clears it), records
  // the error line, keeps the read position and returns its shortage value.
  uint8_t ReadUInt8(const std::string& name, uint8_t def, bool& error);
  bool ReadBool(const std::string& name, bool def, bool& error);
  int16_t ReadInt16(const std::string& name, int16_t def, bool& error);
  uint16_t ReadUInt16(const std::string& name, uint16_t def, bool& error);
  int32_t ReadInt32(const std::string& name, int32_t def, bool& error);
  uint32_t ReadUInt32(const std::string& name, uint32_t def, bool& error);
  float ReadSingle(const std::string& name, float def, bool& error);
  double ReadInt16Scaled(const std::string& name, double def, double divisor, bool& error);
  double ReadUInt16Scaled(const std::string& name, double def, double divisor, bool& error);
  double ReadInt32Scaled(const std::string& name, double def, double divisor, bool& error);
  double ReadUInt32Scaled(const std::string& name, double def, double divisor, bool& error);
  double ReadUInt64Scaled(const std::string& name, double def, double divisor, bool& error);
  EOvCmdId ReadCmdId(const std::string& name, bool& error);          // shortage: INVALID (0)
  EOvCmdStatus ReadCmdStatus(const std::string& name, bool& error);  // shortage: FAIL (1)
  uint8_t ReadBeaconId(const std::string& name, bool& error);        // shortage: 0
  uint8_t ReadMsgType(const std::string& name, bool& error);         // shortage: 0
  uint8_t ReadPayloadId(const std::string& name, bool& error);       // shortage: 0
  // `len` bytes, or `len` zero bytes on a shortage.
  std::vector<uint8_t> ReadBytes(const std::string& name, uint16_t len, bool& error);
  // `len` elements (0: all that remain; negative: none): the next bytes while any remain,
  // then zeros. Never reports a shortage.
  std::vector<uint8_t> ReadBytesPadded(const std::string& name, int len);
  // Reads like ReadBytesPadded, then fills the whole buffer with the bytes read and zeros.
  void ReadBytesInto(const std::string& name, int len, uint8_t* buffer, size_t bufferSize);

 protected:
  // Reads the command identifier; overrides call it first, then read their own fields.
  virtual TOvCmdMsgRxDecode DecodeFields();

  uint16_t fCsumRx = 0;
  uint16_t fCsumCalc = 0;
  int fDecodeIdx = 0;
  bool fDecodeValid = false;
  std::string fDecodeMsgStr;
  int fDecodeMsgBytes = 0;

 private:
  // True when `size` bytes remain at the read position; else records the error line for
  // `name` and sets `error`.
  bool Take(const std::string& name, size_t size, bool& error);
  // Little-endian value of `size` bytes at the read position, which then advances.
  uint64_t Fetch(size_t size);
  // Integer of `size` bytes (2 or 4 signed, 2, 4 or 8 unsigned) divided by `divisor`.
  double ReadScaled(const std::string& name, double def, double divisor, size_t size, bool isSigned,
                    bool& error);
};

// A message sent to the beacon.
class TOvCmdMsgTx : public TOvCmdMsg {
 public:
  TOvCmdMsgTx();
  ~TOvCmdMsgTx() override;

  // Rebuilds the bytes through EncodeFields and renders the "#" line, with CR LF if asked.
  std::string EncodeStr(bool addCrLf);

  void WriteUInt8(const std::string& name, uint8_t value);
  void WriteBool(const std::string& name, bool value);  // 0xFF or 0x00
  void WriteInt16(const std::string& name, int16_t value);
  void WriteUInt16(const std::string& name, uint16_t value);
  void WriteInt32(const std::string& name, int32_t value);
  void WriteUInt32(const std::string& name, uint32_t value);
  void WriteSingle(const std::string& name, float value);
  void WriteCmdId(const std::string& name, EOvCmdId value);
  void WriteBeaconId(const std::string& name, uint8_t value);
  void WriteMsgType(const std::string& name, uint8_t value);
  void WriteBytes(const std::string& name, const uint8_t* buf, size_t len);
  // `len` bytes (0: the array's length): the array's bytes, then zeros past its end.
  void WriteByteArray(const std::string& name, const std::vector<uint8_t>& data, size_t len);
  void WriteByteList(const std::string& name, const std::vector<uint8_t>& data, size_t len);

 protected:
  // Writes the command identifier; overrides call it first, then write their own fields.
  virtual void EncodeFields();

 private:
  void Put(uint64_t value, size_t size);  // little-endian
};

// Class references: functions that create a message of a concrete class.
using TOvCmdMsgRxClass = std::unique_ptr<TOvCmdMsgRx> (*)();
using TOvCmdMsgTxClass = std::unique_ptr<TOvCmdMsgTx> (*)();

template <class T>
std::unique_ptr<TOvCmdMsgRx> OvRxClass() {
  return std::make_unique<T>();
}
template <class T>
std::unique_ptr<TOvCmdMsgTx> OvTxClass() {
  return std::make_unique<T>();
}
