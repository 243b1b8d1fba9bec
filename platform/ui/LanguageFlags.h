#pragma once
#include <memory>

namespace kv {

class Sprite;

// The flag picture of a game language, drawn in code, in the language order EN, RU, FR, DE, ES,
// PT, SA, JP, KR, CN, VN; null for an index outside it. Each is drawn once and shared.
std::shared_ptr<Sprite> MakeLanguageFlag(int languageIndex);

}  // namespace kv
