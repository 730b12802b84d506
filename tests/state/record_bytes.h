#pragma once
// Save records spelt out byte by byte, row by row as the file layout lists
// them, independently of the game's own writer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov::testing {

inline std::string u8(uint8_t b) { return std::string(1, static_cast<char>(b)); }
inline std::string i32(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff), static_cast<char>((u >> 16) & 0xff),
          static_cast<char>((u >> 24) & 0xff)};
}
// A length-prefixed string with a one-byte length (every name here is short).
inline std::string lps(const std::string& s) { return u8(static_cast<uint8_t>(s.size())) + s; }

inline const std::string kTestLibraryName = "Ostrevine, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct RecordValues {
  int32_t totalCash = 0;
  bool populated = false;
  int32_t totalTrucks = 0;
  int32_t currentTruck = 0;
  std::optional<std::vector<bool>> trucks;
};

// The five members, named by their position in the written order:
// 0 TotalCash, 1 IsTrucksDataPopulated, 2 TotalTrucks, 3 CurrentTruck,
// 4 TruckUnlockedOrNot. `order` lists them as the class record should.
inline std::string recordBytes(const RecordValues& v, std::vector<int> order = {0, 1, 2, 3, 4},
                               const std::string& library = kTestLibraryName) {
  static const char* names[] = {"TotalCash", "IsTrucksDataPopulated", "TotalTrucks", "CurrentTruck",
                                "TruckUnlockedOrNot"};
  static const uint8_t kinds[] = {0, 0, 0, 0, 7};  // primitive x4, primitive array
  static const uint8_t types[] = {8, 1, 8, 8, 1};  // Int32, Boolean, Int32, Int32, Boolean
  std::string b;
  // 1. serialization header: type 0, root id 1, header id -1, version 1.0
  b += u8(0) + i32(1) + i32(-1) + i32(1) + i32(0);
  // 2. binary library: type 12, id 2, name
  b += u8(12) + i32(2) + lps(library);
  // 3. class with members and types: type 5, object id 1, class name, 5 members
  b += u8(5) + i32(1) + lps("TruckGameData") + i32(5);
  for (int m : order) b += lps(names[m]);
  for (int m : order) b += u8(kinds[m]);
  for (int m : order) b += u8(types[m]);
  b += i32(2);  // library id
  // 4. member values
  for (int m : order) {
    switch (m) {
      case 0: b += i32(v.totalCash); break;
      case 1: b += u8(v.populated ? 1 : 0); break;
      case 2: b += i32(v.totalTrucks); break;
      case 3: b += i32(v.currentTruck); break;
      case 4: b += v.trucks ? u8(9) + i32(3) : u8(10); break;  // member reference to id 3, or object-null
    }
  }
  // 5. single-primitive array: type 15, id 3, length, Boolean, one byte per flag
  if (v.trucks) {
    b += u8(15) + i32(3) + i32(static_cast<int32_t>(v.trucks->size())) + u8(1);
    for (bool f : *v.trucks) b += u8(f ? 1 : 0);
  }
  // 6. message end
  b += u8(11);
  return b;
}

}  // namespace ov::testing
