#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace kv {

// Saved values with a scrambled twin: the plain value under its key and a Vigenère-style shift of
// it under key + "mh". A value whose twin does not unscramble to it reads as "" (tamper check).
class SaveLoadData {
public:
    static constexpr int kAlphabetSize = 67;

    static std::string khoaBiMat;
    static const std::array<std::string, kAlphabetSize> banKyTu;

    static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);

    // Values saved while a Batch lives reach the file together, in one flush when the last Batch
    // ends: the store's file is replaced atomically, so a kill leaves all of them or none.
    using Batch = PreferenceStore::Batch;
    static std::string LoadData(const std::string& varName, bool MaHoa);
    static void DeleteVar(const std::string& varName);
    static void DeleteAllVar();

    static std::vector<int> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);
    static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
    static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);

    // The key made of a device identifier's first five characters; short identifiers are padded
    // from the built-in key and characters outside the alphabet are mapped onto it, so the key is
    // always five alphabet characters.
    static std::string KeyForDevice(const std::string& identifier);
    // Puts back the built-in key (a fresh process).
    static void ResetKey();

private:
    static int IndexOf(char c);
    static void Flush();
};

}  // namespace kv
