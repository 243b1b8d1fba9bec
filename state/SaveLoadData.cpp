/*
 * Keeps values in the preference store and, on request, a shifted copy that LoadData unscrambles
 * and compares with the plain value. The shift adds positions in the 67-character alphabet, with
 * the key repeated along the text. The key is shared static state: a protected value reads back
 * only under the key it was saved with, so the device's key has to be in place before such values
 * are saved or loaded.
 */
#include "state/SaveLoadData.h"

#include "platform/store/PreferenceStore.h"
#include "state/ScramblerSettings.h"

namespace kv {
namespace {

constexpr const char* kTwinSuffix = "mh";

std::array<std::string, SaveLoadData::kAlphabetSize> MakeAlphabet() {
    std::array<std::string, SaveLoadData::kAlphabetSize> letters;
    for (size_t i = 0; i < letters.size(); ++i) letters[i] = std::string(1, kScramblerAlphabet[i]);
    return letters;
}

}  // namespace

std::string SaveLoadData::khoaBiMat(kScramblerInitialKey);
const std::array<std::string, SaveLoadData::kAlphabetSize> SaveLoadData::banKyTu = MakeAlphabet();

int SaveLoadData::IndexOf(char c) {
    for (int i = 0; i < kAlphabetSize; ++i)
        if (banKyTu[i][0] == c) return i;
    return -1;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    PreferenceStore& store = PreferenceStore::Shared();
    store.SetString(varName, data);
    // The twin drops characters outside the alphabet, so a value holding one does not match its
    // twin and reads back as "".
    if (MaHoa) store.SetString(varName + kTwinSuffix, MaHoaVigenere(data, khoaBiMat));
    Flush();
}

void SaveLoadData::Flush() {
    PreferenceStore::Shared().Flush();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    const PreferenceStore& store = PreferenceStore::Shared();
    std::string plain = store.GetString(varName, "");
    if (!MaHoa) return plain;
    const std::string twin = store.GetString(varName + kTwinSuffix, "");
    // A missing twin fails the check as well, so a value only saved with MaHoa false reads as ""
    // when loaded with true.
    if (plain.empty() || twin.empty() || GiaiMaVigenere(twin, khoaBiMat) != plain) return "";
    return plain;
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    PreferenceStore& store = PreferenceStore::Shared();
    store.DeleteKey(varName);
    store.DeleteKey(varName + kTwinSuffix);
    Flush();
}

void SaveLoadData::DeleteAllVar() {
    PreferenceStore::Shared().DeleteAll();
    PreferenceStore::Shared().Flush();
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa) {
    const size_t n = chuoi.size(), m = khoa.size();
    std::string stretched;
    if (m == 0) {
        // No key, no shift: every slot stays 0.
    } else if (n <= m) {
        stretched = khoa.substr(0, n);
    } else {
        // For 7 characters and a key of 5, q is 1 and r is 2: the whole key, then its first two
        // characters.
        const size_t q = n / m, r = n - q * m;
        for (size_t i = 0; i < q; ++i) stretched += khoa;
        stretched += khoa.substr(0, r);
    }
    // A key character outside the alphabet fills no slot, so later positions move forward.
    std::vector<int> positions(n, 0);
    size_t next = 0;
    for (char c : stretched)
        if (const int j = IndexOf(c); j >= 0) positions[next++] = j;
    return positions;
}

std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
    const std::vector<int> p = ViTriPhanTuKhoa(banro, khoa);
    std::string result;
    // A key position of 65 and a text position of 4 give 69 % 67 = 2.
    for (size_t i = 0; i < banro.size(); ++i)
        if (const int j = IndexOf(banro[i]); j >= 0) result += banKyTu[(p[i] + j) % kAlphabetSize];
    return result;
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
    const std::vector<int> p = ViTriPhanTuKhoa(banma, khoa);
    std::string result;
    for (size_t i = 0; i < banma.size(); ++i) {
        const int j = IndexOf(banma[i]);
        if (j < 0) continue;
        // Undoes the shift: 2 - 65 is -63, and adding 67 gives 4 again. Both positions lie in 0 to
        // 66, so one addition is enough.
        int d = j - p[i];
        if (d < 0) d += kAlphabetSize;
        result += banKyTu[d];
    }
    return result;
}

std::string SaveLoadData::KeyForDevice(const std::string& identifier) {
    std::string key;
    for (size_t i = 0; i < static_cast<size_t>(kScramblerDeviceKeyLength); ++i) {
        if (i >= identifier.size()) {
            key += kScramblerInitialKey[i];
        } else if (IndexOf(identifier[i]) >= 0) {
            key += identifier[i];
        } else {
            // The cast keeps the remainder from going negative where char is signed: byte 200
            // gives 200 % 67 = 66, the last position.
            key += banKyTu[static_cast<unsigned char>(identifier[i]) % kAlphabetSize];
        }
    }
    return key;
}

void SaveLoadData::ResetKey() { khoaBiMat = std::string(kScramblerInitialKey); }

}  // namespace kv
