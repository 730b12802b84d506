/*
 * Tests the encoder and decoder of the save record against bytes built independently in
 * record_bytes.h, so a mistake shared by both directions cannot hide. A table of offsets lets
 * single fields be overwritten in a valid record, and each such change must give its own message
 * with a byte position. Truncated, random and stored inputs then check that decoding either throws
 * SaveFormatError or yields data that survives another round trip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/files.h"
#include "record_bytes.h"
#include "state/TruckGameDataCodec.h"

using namespace ov;
using namespace ov::testing;

namespace {

// A record whose truck table is null, so it has no array record and ends right after the member
// values.
const RecordValues kFresh{500, false, 0, 0, std::nullopt};
// Negative cash and a mix of set and clear flags, so that a lost sign or swapped flag would show.
// Layout's offsets hold for exactly five flags.
const RecordValues kFiveTrucks{-50, true, 5, 3, std::vector<bool>{true, false, true, false, false}};

TruckGameData asData(const RecordValues& v) {
  return TruckGameData{v.totalCash, v.populated, v.totalTrucks, v.currentTruck, v.trucks};
}

// Where each part of the five-flag record sits (names in the written order).
struct Layout {
  // The header takes one type byte and four 32-bit integers, 1 + 4 * 4 = 17.
  size_t library = 17;
  // Five bytes of record type and library id come before the name, so the name's length byte sits
  // at 17 + 5 = 22, the position some cases below replace directly.
  size_t klass = 17 + 5 + lps(kTestLibraryName).size();
  size_t className = klass + 5;
  size_t memberCount = className + lps("TruckGameData").size();
  size_t names = memberCount + 4;
  // Each name takes its length plus one prefix byte, for example 9 + 1 = 10 for TotalCash and 18 +
  // 1 = 19 for TruckUnlockedOrNot.
  size_t kinds = names + 10 + 22 + 12 + 13 + 19;
  size_t types = kinds + 5;
  size_t classLibrary = types + 5;
  size_t values = classLibrary + 4;
  size_t populated = values + 4;
  // Cash, flag, truck count and current truck take 4 + 1 + 4 + 4 = 13 bytes.
  size_t reference = values + 13;
  size_t array = reference + 5;
  size_t arrayLength = array + 5;
  size_t arrayType = array + 9;
  size_t flags = array + 10;
  size_t end = flags + 5;
};

// Overwrites as many bytes as it is given and so keeps the length, which leaves the offsets in
// Layout valid for the result.
std::string patched(std::string bytes, size_t at, const std::string& with) { return bytes.replace(at, with.size(), with); }

// Returns the decoder's message, or an empty string when the bytes were accepted. The callers
// search for text in it, so a wrongly accepted record fails their checks. Other exception types
// pass through and fail the test.
std::string decodeError(const std::string& bytes) {
  try {
    decodeTruckGameData(bytes);
  } catch (const SaveFormatError& e) {
    return e.what();
  }
  return "";
}

TEST(RecordCodecTest, WritesTheRecordByteForByte) {
  EXPECT_EQ(encodeTruckGameData(asData(kFresh)), recordBytes(kFresh));
  EXPECT_EQ(encodeTruckGameData(asData(kFiveTrucks)), recordBytes(kFiveTrucks));
  // The layout table's offsets agree with the spelt-out record.
  Layout at;
  std::string full = recordBytes(kFiveTrucks);
  EXPECT_EQ(full[at.klass], 5);
  EXPECT_EQ(full[at.reference], 9);
  EXPECT_EQ(full[at.array], 15);
  // The message end is one byte and the last one, so this catches a wrong sum anywhere in the
  // table.
  EXPECT_EQ(at.end + 1, full.size());
}

TEST(RecordCodecTest, ReadsBackWhatItWrites) {
  // The third record has an empty table, which must come back as empty and not as null. The last
  // has 300 flags, so the array length needs more than one byte.
  for (const RecordValues& v : {kFresh, kFiveTrucks, RecordValues{INT32_MIN, true, 0, -1, std::vector<bool>{}},
                                RecordValues{INT32_MAX, true, 300, 299, std::vector<bool>(300, true)}}) {
    TruckGameData data = asData(v);
    EXPECT_EQ(decodeTruckGameData(encodeTruckGameData(data)), data);
  }
}

TEST(RecordCodecTest, TakesMembersByNameInAnyOrder) {
  // Names, kinds, types and values all follow the given order, while the array record stays after
  // the last value. The decoder therefore has to match each value to its name and cannot rely on
  // position.
  for (std::vector<int> order : {std::vector<int>{4, 3, 2, 1, 0}, {1, 4, 0, 3, 2}, {2, 0, 4, 1, 3}}) {
    EXPECT_EQ(decodeTruckGameData(recordBytes(kFiveTrucks, order)), asData(kFiveTrucks));
    EXPECT_EQ(decodeTruckGameData(recordBytes(kFresh, order)), asData(kFresh));
  }
}

TEST(RecordCodecTest, AcceptsAnyLibraryName) {
  for (std::string library : {std::string(), std::string("SomeOtherGame, Version=2.3.0.0"), std::string(200, 'x')}) {
    // lps writes a single length byte, so a long name starts out as an empty one and is put in
    // below.
    std::string bytes = recordBytes(kFiveTrucks, {0, 1, 2, 3, 4}, library.size() < 128 ? library : "");
    if (library.size() >= 128) {  // a two-byte length prefix
      // Seven bits go in each length byte, low part first, and the high bit says that more follow.
      // For 200 that is 72 with the high bit set, again 200, and then 1, since 72 + 1 * 128 = 200.
      std::string longName = u8(static_cast<uint8_t>(library.size() | 0x80)) + u8(1) + library;
      bytes.replace(22, 1, longName);
    }
    EXPECT_EQ(decodeTruckGameData(bytes), asData(kFiveTrucks)) << library.size();
  }
}

TEST(RecordCodecTest, EveryTruncationIsAnError) {
  for (const RecordValues& v : {kFresh, kFiveTrucks}) {
    std::string full = recordBytes(v);
    // Stops short of the full size, because the whole record is valid.
    for (size_t n = 0; n < full.size(); ++n) {
      std::string error = decodeError(full.substr(0, n));
      EXPECT_NE(error.find("at byte "), std::string::npos) << "prefix of " << n << " bytes: " << error;
    }
  }
}

// Each case breaks one rule of an otherwise valid five-truck record, so the message shows which
// check refused it. With a length of 6 there are still six bytes left, five flags and the message
// end, and the record must be refused all the same. Turning the reference into a one-byte null
// leaves its old id behind, so the decoder meets a 3 where the message end belongs.
TEST(RecordCodecTest, RefusesWhatIsNotTheRecord) {
  Layout at;
  std::string full = recordBytes(kFiveTrucks);
  std::string lib = lps(kTestLibraryName);
  // A label for failures, the input, and a part of the message that only needs to occur somewhere
  // in the error.
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "the file ends inside the serialization header"},
      {"other first record", patched(full, 0, u8(1)), "expected the serialization header (record type 0)"},
      {"header id", patched(full, 5, i32(0)), "the header id is 0"},
      {"major version", patched(full, 9, i32(2)), "the major version is 2"},
      {"minor version", patched(full, 13, i32(1)), "the minor version is 1"},
      {"no library", patched(full, at.library, u8(13)), "expected the library record"},
      {"library id", patched(full, at.library + 1, i32(0)), "library id 0 is not positive"},
      {"string longer than the file",
       std::string(full).replace(22, lib.size(), "\xff\xff\xff\xff\x07" + kTestLibraryName), "only"},
      {"string length beyond 31 bits", std::string(full).replace(22, lib.size(), "\xff\xff\xff\xff\x0f"),
       "does not fit 31 bits"},
      {"system class record", patched(full, at.klass, u8(4)), "expected the TruckGameData class record"},
      {"record id", patched(full, at.klass + 1, i32(7)), "object id 7 is not the root object id 1"},
      {"class name", patched(full, at.className + 13, "A"), "the class is 'TruckGameDatA'"},
      {"member count", patched(full, at.memberCount, i32(6)), "the class has 6 members"},
      {"huge member count", patched(full, at.memberCount, i32(INT32_MAX)), "2147483647 members"},
      {"unknown member", patched(full, at.names + 1, "X"), "unknown member 'XotalCash'"},
      {"member twice", recordBytes(kFiveTrucks, {0, 1, 0, 3, 4}), "member 'TotalCash' is listed twice"},
      {"array as primitive", patched(full, at.kinds + 4, u8(0)), "'TruckUnlockedOrNot' has the wrong kind"},
      {"cash as string", patched(full, at.kinds, u8(1)), "'TotalCash' has the wrong kind"},
      {"cash as float", patched(full, at.types, u8(11)), "'TotalCash' has the wrong primitive type"},
      {"flags as bytes", patched(full, at.types + 4, u8(2)), "'TruckUnlockedOrNot' has the wrong primitive type"},
      {"class library", patched(full, at.classLibrary, i32(5)), "library id is 5, expected 2"},
      {"flag not 0 or 1", patched(full, at.populated, u8(2)), "IsTrucksDataPopulated is 2"},
      {"typed primitive instead of reference", patched(full, at.reference, u8(8)),
       "record type 8, expected a member reference (9) or an object-null (10)"},
      {"reference to the record itself", patched(full, at.reference + 1, i32(1)), "bad object id 1"},
      {"reference to nothing", patched(full, at.reference + 1, i32(0)), "bad object id 0"},
      {"array of objects", patched(full, at.array, u8(16)), "expected the truck table array (record type 15)"},
      {"array id", patched(full, at.array + 1, i32(4)), "the truck table's object id is 4, expected 3"},
      {"negative length", patched(full, at.arrayLength, i32(-1)), "length -1 is negative"},
      {"huge length", patched(full, at.arrayLength, i32(INT32_MAX)), "has 2147483647 flags but only"},
      {"length one too many", patched(full, at.arrayLength, i32(6)), "has 6 flags"},
      {"array of integers", patched(full, at.arrayType, u8(8)), "not a Boolean array"},
      {"truck flag", patched(full, at.flags + 1, u8(255)), "a truck flag is 255"},
      {"null and an array", patched(full, at.reference, u8(10)), "expected the message end (record type 11)"},
      {"no message end", patched(full, at.end, u8(12)), "expected the message end"},
      {"stray bytes", full + u8(0), "1 stray bytes after the message end"},
  };
  for (const Case& c : cases) {
    std::string error = decodeError(c.bytes);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    // The message has to begin with the position, so the text of the rule comes after it.
    EXPECT_EQ(error.rfind("at byte ", 0), 0u) << c.what << ": " << error;
  }
}

TEST(RecordCodecTest, RandomBytesNeverCrash) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string valid = recordBytes(kFiveTrucks);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = valid;
    int flips = 1 + static_cast<int>(rng() % 4);
    // The same byte can be hit twice or get its old value back, and a changed cash value is still
    // a good record, so some inputs are rightly accepted.
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    // About one input in three is also cut, to a length from 0 to one less than the full record.
    if (rng() % 3 == 0) bytes.resize(rng() % bytes.size());
    try {
      TruckGameData data = decodeTruckGameData(bytes);
      // Compares decoded data and not bytes, since an accepted input may differ from what the
      // encoder writes, for example in its library name.
      EXPECT_EQ(decodeTruckGameData(encodeTruckGameData(data)), data);
    } catch (const SaveFormatError&) {
    }
  }
}

// Inputs the fuzzer found worth keeping: each one is read without a crash,
// and whatever reads as a record writes back to the same record.
TEST(RecordCodecTest, FuzzCorpusReplays) {
  std::filesystem::path corpus = std::filesystem::path(OV_TEST_SOURCE_DIR) / "fuzz/corpus/save_reader";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  // Counted separately so that an empty directory, or a corpus that is refused as a whole, fails
  // the test and does not pass without checking anything.
  int inputs = 0, records = 0;
  for (auto& entry : std::filesystem::directory_iterator(corpus)) {
    auto bytes = files::readAll(entry.path().string());
    ASSERT_TRUE(bytes) << entry.path();
    ++inputs;
    try {
      TruckGameData data = decodeTruckGameData(*bytes);
      EXPECT_EQ(decodeTruckGameData(encodeTruckGameData(data)), data) << entry.path();
      ++records;
    } catch (const SaveFormatError&) {
    }
  }
  EXPECT_GT(inputs, 0);
  EXPECT_GT(records, 0) << "the corpus should hold valid records too";
}

}  // namespace
