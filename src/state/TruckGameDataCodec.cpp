/*
 * Converts a TruckGameData to and from its binary stream. Encoding appends the header, library,
 * class record, member values, truck table and message end to a StreamWriter in that fixed order.
 * Decoding walks the same sequence with a StreamReader, whose position moves forward only, so each
 * read function must be called exactly where its part begins. The class record read yields a
 * member order that then steers how the values are read. A mismatch at any step throws
 * SaveFormatError, and no partly filled record is returned.
 */
#include "state/TruckGameDataCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ov {

namespace {

// Record, member-kind and primitive-type codes of the stream format.
enum RecordType : uint8_t {
  kSerializationHeader = 0,
  kClassWithMembersAndTypes = 5,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kArraySinglePrimitive = 15,
};
enum BinaryType : uint8_t { kPrimitive = 0, kPrimitiveArray = 7 };
enum PrimitiveType : uint8_t { kBoolean = 1, kInt32 = 8 };

// The object and library ids are this writer's own choice; the reader takes whatever ids the
// stream uses and checks that they agree with each other. The header id and the versions, in
// contrast, must match on reading.
constexpr int32_t kRootObjectId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kTruckTableObjectId = 3;
constexpr std::string_view kClassName = "TruckGameData";

// The enumerators double as indexes into kMembers, so both lists must keep the same order.
enum class Member { TotalCash, IsTrucksDataPopulated, TotalTrucks, CurrentTruck, TruckUnlockedOrNot };

struct MemberInfo {
  std::string_view name;
  BinaryType kind;
  PrimitiveType type;
};

// In the order new streams list them.
constexpr std::array<MemberInfo, 5> kMembers{{
    {"TotalCash", kPrimitive, kInt32},
    {"IsTrucksDataPopulated", kPrimitive, kBoolean},
    {"TotalTrucks", kPrimitive, kInt32},
    {"CurrentTruck", kPrimitive, kInt32},
    {"TruckUnlockedOrNot", kPrimitiveArray, kBoolean},
}};

// --- Writing -------------------------------------------------------------------

class StreamWriter {
 public:
  void byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void int32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    // Lowest byte first: 300 (0x12C) becomes 2C 01 00 00, and -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(u >> (8 * i)));
  }
  void boolean(bool v) { byte(v ? 1 : 0); }
  // Length as a 7-bit variable-length integer, then the UTF-8 bytes.
  void lengthPrefixedString(std::string_view s) {
    auto length = static_cast<uint32_t>(s.size());
    // Each byte carries seven bits, lowest group first, and its top bit says that another follows.
    // A length of 300 gives AC (44 with the top bit set), then 300 >> 7 = 2, so the prefix is AC
    // 02.
    while (length >= 0x80) {
      byte(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    byte(static_cast<uint8_t>(length));
    out_.append(s);
  }
  // Moves the buffer out, so it is the last call on a writer.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

void writeHeaderAndLibrary(StreamWriter& w) {
  w.byte(kSerializationHeader);
  w.int32(kRootObjectId);
  w.int32(kHeaderId);
  w.int32(kMajorVersion);
  w.int32(kMinorVersion);
  w.byte(kBinaryLibrary);
  w.int32(kLibraryId);
  w.lengthPrefixedString(kTruckGameDataLibraryName);
}

void writeClassRecord(StreamWriter& w) {
  w.byte(kClassWithMembersAndTypes);
  w.int32(kRootObjectId);
  w.lengthPrefixedString(kClassName);
  w.int32(static_cast<int32_t>(kMembers.size()));
  // Three separate passes, because the format lists all the names, then all the kinds, then all
  // the types, rather than grouping them by member.
  for (const MemberInfo& m : kMembers) w.lengthPrefixedString(m.name);
  for (const MemberInfo& m : kMembers) w.byte(m.kind);
  for (const MemberInfo& m : kMembers) w.byte(m.type);
  w.int32(kLibraryId);
}

// --- Reading -------------------------------------------------------------------

class StreamReader {
 public:
  // Only a view is kept, so the bytes must outlive the reader.
  explicit StreamReader(std::string_view bytes) : bytes_(bytes) {}

  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }

  [[noreturn]] void fail(const std::string& what) const { failAt(pos_, what); }
  [[noreturn]] void failAt(size_t offset, const std::string& what) const {
    throw SaveFormatError("at byte " + std::to_string(offset) + ": " + what);
  }

  uint8_t byte(const char* what) {
    need(1, what);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  int32_t int32(const char* what) {
    need(4, what);
    uint32_t u = 0;
    // The inner cast to uint8_t matters where char is signed: without it a byte such as 0xFF would
    // widen to 0xFFFFFFFF and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  bool boolean(const char* what) {
    // Remembered before the read, so the error points at the offending byte and not at the one
    // after it.
    size_t at = pos_;
    uint8_t b = byte(what);
    if (b > 1) failAt(at, std::string(what) + " is " + std::to_string(b) + ", not a Boolean (0 or 1)");
    return b == 1;
  }
  std::string lengthPrefixedString(const char* what) {
    size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = byte(what);
      // The fifth byte starts at bit 28, which leaves three bits up to 31, hence the limit of 7.
      // The test also rejects a set continuation bit here, so the loop reads at most five bytes.
      if (shift == 28 && b > 0x07) failAt(at, std::string(what) + " has a length that does not fit 31 bits");
      length |= static_cast<uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    // Must come before substr, which would quietly return a shorter string when too few bytes are
    // left.
    if (length > remaining())
      failAt(at, std::string(what) + " is " + std::to_string(length) + " bytes long but only " +
                     std::to_string(remaining()) + " bytes follow");
    std::string s(bytes_.substr(pos_, length));
    pos_ += length;
    return s;
  }
  void expectRecord(uint8_t want, const char* what) {
    size_t at = pos_;
    uint8_t got = byte(what);
    if (got != want)
      failAt(at, std::string("expected ") + what + " (record type " + std::to_string(want) + "), found record type " +
                     std::to_string(got));
  }
  void expectInt32(int32_t want, const char* what) {
    size_t at = pos_;
    int32_t got = int32(what);
    if (got != want) failAt(at, std::string(what) + " is " + std::to_string(got) + ", expected " + std::to_string(want));
  }

 private:
  void need(size_t n, const char* what) const {
    // Checked before the position moves, which keeps pos_ within the view and remaining() from
    // wrapping below zero.
    if (remaining() < n) fail(std::string("the file ends inside ") + what);
  }
  std::string_view bytes_;
  size_t pos_ = 0;
};

struct Header {
  int32_t rootId;
};

Header readHeader(StreamReader& r) {
  r.expectRecord(kSerializationHeader, "the serialization header");
  // Taken as it stands; readClassRecord later requires the class record to carry the same id.
  Header h{r.int32("the root object id")};
  r.expectInt32(kHeaderId, "the header id");
  r.expectInt32(kMajorVersion, "the major version");
  r.expectInt32(kMinorVersion, "the minor version");
  return h;
}

int32_t readLibrary(StreamReader& r) {
  r.expectRecord(kBinaryLibrary, "the library record");
  size_t at = r.position();
  int32_t id = r.int32("the library id");
  if (id <= 0) r.failAt(at, "the library id " + std::to_string(id) + " is not positive");
  // Read only to step over it, since the name is not compared with anything.
  r.lengthPrefixedString("the library name");
  return id;
}

// Returns, for each position in the class record, which member it holds.
std::array<Member, 5> readClassRecord(StreamReader& r, const Header& header, int32_t libraryId) {
  r.expectRecord(kClassWithMembersAndTypes, "the TruckGameData class record");
  size_t at = r.position();
  int32_t objectId = r.int32("the record's object id");
  if (objectId != header.rootId || objectId == 0)
    r.failAt(at, "the record's object id " + std::to_string(objectId) + " is not the root object id " +
                     std::to_string(header.rootId));
  at = r.position();
  std::string className = r.lengthPrefixedString("the class name");
  if (className != kClassName) r.failAt(at, "the class is '" + className + "', not 'TruckGameData'");
  at = r.position();
  int32_t count = r.int32("the member count");
  if (count != static_cast<int32_t>(kMembers.size()))
    r.failAt(at, "the class has " + std::to_string(count) + " members, expected 5");

  std::array<Member, 5> order{};
  std::array<bool, 5> seen{};
  // Finds each listed name in kMembers and records its index as the Member for that position. If
  // the stream lists CurrentTruck first, order[0] becomes Member::CurrentTruck, index 3.
  for (size_t i = 0; i < order.size(); ++i) {
    at = r.position();
    std::string name = r.lengthPrefixedString("a member name");
    size_t m = 0;
    while (m < kMembers.size() && kMembers[m].name != name) ++m;
    if (m == kMembers.size()) r.failAt(at, "unknown member '" + name + "'");
    // With the count fixed at five and unknown names refused, ruling out repeats means every
    // member occurs exactly once, so the decoder leaves no field unset.
    if (seen[m]) r.failAt(at, "member '" + name + "' is listed twice");
    seen[m] = true;
    order[i] = static_cast<Member>(m);
  }
  // The kinds follow the stream's own member order, so each is compared with the entry that order
  // names, not with kMembers by position. The same goes for the types below.
  for (Member m : order) {
    const MemberInfo& info = kMembers[static_cast<size_t>(m)];
    at = r.position();
    if (r.byte("the member kinds") != info.kind)
      r.failAt(at, "member '" + std::string(info.name) + "' has the wrong kind");
  }
  for (Member m : order) {
    const MemberInfo& info = kMembers[static_cast<size_t>(m)];
    at = r.position();
    if (r.byte("the member types") != info.type)
      r.failAt(at, "member '" + std::string(info.name) + "' has the wrong primitive type");
  }
  r.expectInt32(libraryId, "the class record's library id");
  return order;
}

// The truck table's reference: the object id of the array, or 0 for none.
int32_t readTruckTableReference(StreamReader& r, int32_t rootId) {
  size_t at = r.position();
  uint8_t record = r.byte("the truck table reference");
  if (record == kObjectNull) return 0;
  if (record != kMemberReference)
    r.failAt(at, "the truck table is record type " + std::to_string(record) +
                     ", expected a member reference (9) or an object-null (10)");
  at = r.position();
  int32_t id = r.int32("the truck table reference");
  // Zero has to be refused because the return value 0 already means that there is no table; the
  // root id belongs to the class record.
  if (id <= 0 || id == rootId) r.failAt(at, "the truck table refers to the bad object id " + std::to_string(id));
  return id;
}

std::vector<bool> readTruckTable(StreamReader& r, int32_t objectId) {
  r.expectRecord(kArraySinglePrimitive, "the truck table array");
  r.expectInt32(objectId, "the truck table's object id");
  size_t at = r.position();
  int32_t length = r.int32("the truck table length");
  if (length < 0) r.failAt(at, "the truck table length " + std::to_string(length) + " is negative");
  // Besides the flags, the element type byte and the message end must fit.
  size_t room = r.remaining() - std::min<size_t>(r.remaining(), 2);
  if (static_cast<size_t>(length) > room)
    r.failAt(at, "the truck table has " + std::to_string(length) + " flags but only " + std::to_string(room) +
                     " bytes are left for them");
  at = r.position();
  if (r.byte("the truck table's element type") != kBoolean) r.failAt(at, "the truck table is not a Boolean array");
  std::vector<bool> flags(static_cast<size_t>(length));
  // vector<bool> hands out proxy objects rather than bool references, which is why the loop
  // variable is auto&&.
  for (auto&& flag : flags) flag = r.boolean("a truck flag");
  return flags;
}

}  // namespace

std::string encodeTruckGameData(const TruckGameData& data) {
  StreamWriter w;
  writeHeaderAndLibrary(w);
  writeClassRecord(w);
  // The values carry no names of their own, so they must be written in the order of kMembers that
  // the class record has just announced.
  w.int32(data.TotalCash);
  w.boolean(data.IsTrucksDataPopulated);
  w.int32(data.TotalTrucks);
  w.int32(data.CurrentTruck);
  if (data.TruckUnlockedOrNot) {
    // The member's value is only a reference; the array follows as its own record with the same
    // id. Two trucks with the first owned give 09, 03 00 00 00, then 0F, 03 00 00 00, 02 00 00 00,
    // 01, 01 00.
    w.byte(kMemberReference);
    w.int32(kTruckTableObjectId);
    w.byte(kArraySinglePrimitive);
    w.int32(kTruckTableObjectId);
    w.int32(static_cast<int32_t>(data.TruckUnlockedOrNot->size()));
    w.byte(kBoolean);
    for (bool flag : *data.TruckUnlockedOrNot) w.boolean(flag);
  } else {
    w.byte(kObjectNull);
  }
  w.byte(kMessageEnd);
  return w.take();
}

TruckGameData decodeTruckGameData(std::string_view bytes) {
  StreamReader r(bytes);
  Header header = readHeader(r);
  int32_t libraryId = readLibrary(r);
  std::array<Member, 5> order = readClassRecord(r, header, libraryId);

  TruckGameData data;
  int32_t tableId = 0;
  // The values come in the order the class record listed, so a stream with reordered members still
  // fills the right fields.
  for (Member m : order) {
    switch (m) {
      case Member::TotalCash: data.TotalCash = r.int32("TotalCash"); break;
      case Member::IsTrucksDataPopulated: data.IsTrucksDataPopulated = r.boolean("IsTrucksDataPopulated"); break;
      case Member::TotalTrucks: data.TotalTrucks = r.int32("TotalTrucks"); break;
      case Member::CurrentTruck: data.CurrentTruck = r.int32("CurrentTruck"); break;
      case Member::TruckUnlockedOrNot: tableId = readTruckTableReference(r, header.rootId); break;
    }
  }
  // The array record stands after all the member values, wherever its reference was, so its id is
  // held in tableId until the loop ends.
  if (tableId != 0) data.TruckUnlockedOrNot = readTruckTable(r, tableId);
  r.expectRecord(kMessageEnd, "the message end");
  // Leftover bytes make the whole stream invalid, even when the record before them was complete.
  if (r.remaining() != 0) r.fail(std::to_string(r.remaining()) + " stray bytes after the message end");
  return data;
}

}  // namespace ov
