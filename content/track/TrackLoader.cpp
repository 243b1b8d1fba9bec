/*
 * Turns the track's JSON files into a TrackData whose cross-references have been checked. Load
 * reads track.json first, then kinds.json, then each scene file, because segments are checked
 * against the looks and objects against the barrier and item kinds already stored in the data.
 * Segment codes may point across scenes, so CheckCodes runs last, when the scenes are all in. The
 * parsers pass a `where` text down that grows with each level. Fail puts it in front of the
 * message and throws, and Load turns that one exception type into an empty result and an error
 * text.
 */
#include "content/track/TrackLoader.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace kv {

namespace {

using nlohmann::json;

// A bad entry; caught once at the top of Load and turned into its message.
struct TrackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The entry's field, or null when it is missing.
const json& Field(const json& entry, const char* key) {
    // Static, because the function returns a reference: callers may hold the null after the call
    // returns. Searching a value that is not an object also ends here, since find then gives
    // end().
    static const json missing;
    const auto found = entry.find(key);
    return found == entry.end() ? missing : *found;
}

// An array or object field; missing reads as empty.
const json& Group(const json& entry, const char* key) {
    // An explicit null in the file reads the same as a missing key. The result refers either to
    // this static array or into `entry`, so the parsed document must outlive any loop over it.
    static const json empty = json::array();
    const json& field = Field(entry, key);
    return field.is_null() ? empty : field;
}

// Marked as not returning, so a function such as ParseEnum can end in a Fail call without a return
// value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw TrackError(where + ": " + what); }

// The third parse argument turns exceptions off. Broken JSON then comes back as a discarded value
// and takes the same path as a document whose top level is an array or a number.
json ReadJson(const std::string& dir, const std::string& file) {
    std::ifstream in(dir + "/" + file);
    if (!in) Fail("track/" + file, "cannot be opened");
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded() || !document.is_object()) Fail("track/" + file, "is not a JSON object");
    return document;
}

Color ParseColor(const json& value, const std::string& where) {
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        Fail(where, "colour must read #rrggbb");
    // Reads two hex digits from position `at`. The check above has proved them to be hex digits,
    // so stoi cannot throw here.
    const auto channel = [&text](int at) { return static_cast<float>(std::stoi(text.substr(static_cast<size_t>(at), 2), nullptr, 16)) / 255.0f; };
    return Color(channel(1), channel(3), channel(5), 1.0f);
}

// A missing field arrives as null, which is not an array, so it fails too and needs no check of
// its own at the callers.
Vector3 ParseVector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) Fail(where, "must be three numbers");
    for (const json& v : value)
        if (!v.is_number()) Fail(where, "must be three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// A missing key gives the fallback, while a present key of the wrong type fails instead of being
// ignored. The contains test has to come first: operator[] on a const json object requires that
// the key exists.
float Number(const json& entry, const char* key, float fallback, const std::string& where) {
    if (!entry.contains(key)) return fallback;
    if (!entry[key].is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return entry[key].get<float>();
}

bool Flag(const json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key)) return false;
    if (!entry[key].is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return entry[key].get<bool>();
}

std::string Name(const json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key) || !entry[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
    return entry[key].get<std::string>();
}

// The range is tested before the cast, so the conversion to int cannot overflow. A fraction is
// caught by comparing with the truncated value: 12.5 becomes 12, which differs, and fails.
int Percent(const json& entry, const char* key, int fallback, const std::string& where) {
    const float value = Number(entry, key, static_cast<float>(fallback), where);
    if (value < 0.0f || value > 100.0f || value != static_cast<float>(static_cast<int>(value)))
        Fail(where, std::string("\"") + key + "\" must be a whole percentage 0-100");
    return static_cast<int>(value);
}

// The position of the text in `names` becomes the enum value: "neverFall" at index 2 of
// kTypeBarrier gives the enumerator with value 2.
template <class E>
E ParseEnum(const json& entry, const char* key, E fallback, const std::vector<std::string>& names, const std::string& where) {
    if (!entry.contains(key)) return fallback;
    const std::string name = Name(entry, key, where);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    Fail(where, std::string("unknown ") + key + " \"" + name + "\"");
}

// These three lists are indexed by enum value, so their order must follow the enum declarations.
// Inserting or moving a name shifts the meaning of those after it without any error.
const std::vector<std::string> kTypeBarrier = {"normal", "alwaysFall", "neverFall", "slowSpeed"};
const std::vector<std::string> kTypeFalling = {"front", "back", "backScene", "policeCatch"};
const std::vector<std::string> kTypeItems = {"coin", "key", "sneaker", "magnet", "jetpack", "trampoline", "xpoint",
                                             "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",
                                             "balloon", "missions", "challenge", "nextGate", "roadBonus", "boxBonus",
                                             "startTunner", "endTunner"};
// Used for membership alone; the shape stays a text in TrackObject::name, so the order here has no
// meaning.
const std::set<std::string> kCoinShapes = {"ground", "arc", "roof"};

// Size and center are required, the rest optional. Parse writes the surface on success alone, so a
// box that names none keeps the plain default. A size of zero on one axis is refused as well, so
// flat boxes cannot be authored.
TrackBox ParseBox(const json& entry, const std::string& where) {
    TrackBox box;
    box.size = ParseVector(Field(entry, "size"), where + " size");
    box.center = ParseVector(Field(entry, "center"), where + " center");
    box.pitch = Number(entry, "pitch", 0.0f, where);
    box.trim = Flag(entry, "trim", where);
    if (entry.contains("surface") && !TrackTextures::Parse(Name(entry, "surface", where), &box.surface))
        Fail(where, "unknown \"surface\" " + entry["surface"].dump());
    if (box.size.x <= 0.0f || box.size.y <= 0.0f || box.size.z <= 0.0f) Fail(where, "size must be positive");
    return box;
}

BarrierKind ParseBarrierKind(const json& entry, const std::string& where) {
    BarrierKind kind;
    // The fallback of 0 fails the test below it, which is how a missing length is reported.
    kind.length = Number(entry, "length", 0.0f, where);
    if (kind.length <= 0.0f) Fail(where, "\"length\" must be positive");
    kind.speedMove = Number(entry, "speedMove", 0.0f, where);
    kind.farMoreHide = Number(entry, "farMoreHide", 0.0f, where);
    kind.horn = Flag(entry, "horn", where);
    kind.sinks = Flag(entry, "sinks", where);
    kind.color = ParseColor(Field(entry, "color"), where + " color");
    kind.trim = ParseColor(Field(entry, "trim"), where + " trim");
    const json parts = Group(entry, "parts");
    for (size_t i = 0; i < parts.size(); ++i) kind.parts.push_back(ParseBox(parts[i], where + " parts[" + std::to_string(i) + "]"));
    const json colliders = Group(entry, "colliders");
    // At least one part and one collider are needed, so a kind cannot be visible without being
    // solid or the reverse. A faulty part is reported before this test, since the parts have been
    // parsed by then.
    if (parts.empty() || colliders.empty()) Fail(where, "needs parts and colliders");
    for (size_t i = 0; i < colliders.size(); ++i) {
        const std::string at = where + " colliders[" + std::to_string(i) + "]";
        TrackCollider c;
        c.box = ParseBox(colliders[i], at);
        c.typeBarrier = ParseEnum(colliders[i], "typeBarrier", TypeBarrier::normal, kTypeBarrier, at);
        c.typeFalling = ParseEnum(colliders[i], "typeFalling", TypeFalling::back, kTypeFalling, at);
        c.isWallLeft = Flag(colliders[i], "isWallLeft", at);
        c.isWallRight = Flag(colliders[i], "isWallRight", at);
        c.supportSkis = Flag(colliders[i], "supportSkis", at);
        c.neverDestroy = Flag(colliders[i], "neverDestroy", at);
        kind.colliders.push_back(c);
    }
    return kind;
}

ItemKind ParseItemKind(const std::string& name, const json& entry, const std::string& where) {
    ItemKind kind;
    // An item's key in kinds.json is also its type. Wrapping the name in a small object lets
    // ParseEnum look it up, so a key outside kTypeItems fails as an unknown type.
    kind.type = ParseEnum(json{{"type", name}}, "type", TypeItems::coin, kTypeItems, where);
    kind.color = ParseColor(Field(entry, "color"), where + " color");
    kind.shape = Name(entry, "shape", where);
    kind.radius = Number(entry, "radius", 1.0f, where);
    if (kind.radius <= 0.0f) Fail(where, "\"radius\" must be positive");
    return kind;
}

void ParseKinds(const std::string& dir, TrackData* data) {
    // Held in a local because the loops below walk references into this document.
    const json kinds = ReadJson(dir, "kinds.json");
    for (const auto& [name, entry] : Group(kinds, "barriers").items())
        data->barriers[name] = ParseBarrierKind(entry, "track/kinds.json: barriers \"" + name + "\"");
    for (const auto& [name, entry] : Group(kinds, "items").items())
        data->items[name] = ParseItemKind(name, entry, "track/kinds.json: items \"" + name + "\"");
}

// The five colours and the decor text are all required. The decor name is stored without being
// compared with a list.
void ParseLooks(const json& track, TrackData* data) {
    for (const auto& [name, entry] : Group(track, "looks").items()) {
        const std::string where = "track/track.json: looks \"" + name + "\"";
        TrackLook look;
        look.ground = ParseColor(Field(entry, "ground"), where + " ground");
        look.rail = ParseColor(Field(entry, "rail"), where + " rail");
        look.sleeper = ParseColor(Field(entry, "sleeper"), where + " sleeper");
        look.side = ParseColor(Field(entry, "side"), where + " side");
        look.sideTop = ParseColor(Field(entry, "sideTop"), where + " sideTop");
        look.decor = Name(entry, "decor", where);
        data->looks[name] = look;
    }
}

void ParseStream(const json& track, TrackData* data) {
    const json& stream = Field(track, "stream");
    const std::string where = "track/track.json: stream";
    // The fallbacks are mostly the values already in the struct, so a key left out keeps the
    // default from StreamTuning.
    StreamTuning& t = data->stream;
    t.numEditSpeed = Number(stream, "numEditSpeed", t.numEditSpeed, where);
    t.pointBySpeed = Number(stream, "pointBySpeed", t.pointBySpeed, where);
    t.destanShowMore = Number(stream, "destanShowMore", t.destanShowMore, where);
    // A fraction is dropped before the check below: 4.7 becomes 4, and 0.9 becomes 0 and fails.
    // The fallback 4 repeats the default of StreamTuning, so the two should change together.
    t.maxShowTerrainFront = static_cast<int>(Number(stream, "maxShowTerrainFront", 4.0f, where));
    t.maxShowTerrainBack = static_cast<int>(Number(stream, "maxShowTerrainBack", 4.0f, where));
    t.timeChangeSpeed = Number(stream, "timeChangeSpeed", t.timeChangeSpeed, where);
    t.stepSpeedMove = Number(stream, "stepSpeedMove", t.stepSpeedMove, where);
    t.startShare = Number(stream, "startShare", t.startShare, where);
    t.fullDistance = Number(stream, "fullDistance", t.fullDistance, where);
    t.movingFrom = Number(stream, "movingFrom", t.movingFrom, where);
    if (t.startShare < 0.0f || t.startShare > 1.0f || t.fullDistance < 0.0f || t.movingFrom < 0.0f)
        Fail(where, "startShare must lie in 0..1 and the distances must not be negative");
    if (t.numEditSpeed <= 0.0f || t.maxShowTerrainFront < 1 || t.maxShowTerrainBack < 1)
        Fail(where, "speed and queue lengths must be positive");
    // The ramp calls itself again after this many seconds: zero would spin the delayed call.
    if (t.timeChangeSpeed < 0.05f || t.stepSpeedMove < 0.0f)
        Fail(where, "timeChangeSpeed must be at least 0.05 s and stepSpeedMove not negative");
}

// The keys are tried in the order barrier, coins, item, and the first one found decides the kind:
// an entry holding both "barrier" and "coins" is a barrier. Kinds must be loaded beforehand, as
// names are looked up in `data`.
TrackObject ParseObject(const json& entry, const TrackData& data, const std::string& where) {
    TrackObject object;
    if (entry.contains("barrier")) {
        object.kind = TrackObject::Kind::barrier;
        object.name = Name(entry, "barrier", where);
        if (!data.barriers.count(object.name)) Fail(where, "unknown barrier kind \"" + object.name + "\"");
    } else if (entry.contains("coins")) {
        object.kind = TrackObject::Kind::coins;
        object.name = Name(entry, "coins", where);
        if (!kCoinShapes.count(object.name)) Fail(where, "unknown coin line \"" + object.name + "\"");
    } else if (entry.contains("item")) {
        object.kind = TrackObject::Kind::item;
        object.name = Name(entry, "item", where);
        if (!data.items.count(object.name)) Fail(where, "unknown pickup kind \"" + object.name + "\"");
    } else {
        Fail(where, "must be a \"barrier\", \"coins\" or \"item\"");
    }
    const float lane = Number(entry, "lane", 0.0f, where);
    // Exact comparison works because -1, 0 and 1 have exact float values; 0.5 fails instead of
    // being cut to lane 0.
    if (lane != -1.0f && lane != 0.0f && lane != 1.0f) Fail(where, "\"lane\" must be -1, 0 or 1");
    object.lane = static_cast<int>(lane);
    // Set only when the key is present, so an authored x of 0 stays distinct from no x, which
    // leaves the lane in charge.
    if (entry.contains("x")) object.x = Number(entry, "x", 0.0f, where);
    object.y = Number(entry, "y", 0.0f, where);
    object.z = Number(entry, "z", 0.0f, where);
    object.count = static_cast<int>(Number(entry, "count", 8.0f, where));
    if (object.kind == TrackObject::Kind::coins && object.count < 1) Fail(where, "\"count\" must be at least 1");
    object.height = Number(entry, "height", 0.0f, where);
    object.percentShow = Percent(entry, "percentShow", 100, where);
    // The nested entry passes through the same checks and may carry an "other" itself. It inherits
    // nothing: without its own lane or z it gets 0, not the values of the outer object.
    if (entry.contains("other")) object.other = std::make_shared<TrackObject>(ParseObject(entry["other"], data, where + " other"));
    return object;
}

TrackSegment ParseSegment(const json& entry, const TrackData& data, const std::string& sceneLook, const std::string& where) {
    TrackSegment segment;
    segment.code = Name(entry, "code", where);
    // The code is read first so that later messages can name the segment as well as its index.
    const std::string at = where + " \"" + segment.code + "\"";
    segment.length = Number(entry, "length", 40.0f, at);
    if (segment.length <= 0.0f) Fail(at, "\"length\" must be positive");
    for (const json& code : Group(entry, "alternatives")) {
        if (!code.is_string()) Fail(at, "\"alternatives\" must be codes");
        segment.alternatives.push_back(code.get<std::string>());
    }
    segment.percentRan = Percent(entry, "percentRan", 0, at);
    // This flag defaults to true while Flag answers false for a missing key, hence the separate
    // contains test.
    segment.supportMenu = !entry.contains("supportMenu") || Flag(entry, "supportMenu", at);
    segment.look = entry.contains("look") ? Name(entry, "look", at) : sceneLook;
    // Tests the look in effect, whether the segment's own or the one passed down from the scene.
    if (!data.looks.count(segment.look)) Fail(at, "unknown look \"" + segment.look + "\"");
    const json objects = Group(entry, "objects");
    for (size_t i = 0; i < objects.size(); ++i)
        segment.objects.push_back(ParseObject(objects[i], data, at + " objects[" + std::to_string(i) + "]"));
    return segment;
}

TrackScene ParseScene(const std::string& dir, const std::string& file, const TrackData& data) {
    const json scene = ReadJson(dir, file);
    const std::string where = "track/" + file;
    TrackScene out;
    out.file = file;
    out.bonus = Flag(scene, "bonus", where);
    const std::string look = Name(scene, "look", where);
    const json segments = Group(scene, "segments");
    for (size_t i = 0; i < segments.size(); ++i)
        out.segments.push_back(ParseSegment(segments[i], data, look, where + ": segments[" + std::to_string(i) + "]"));
    // Codes are only type-checked here, because a code may belong to a segment in a scene file not
    // read yet. A scene may have no segments of its own, but it must list at least one code.
    for (const json& code : Group(scene, "codes")) {
        if (!code.is_string()) Fail(where, "\"codes\" must be texts");
        out.codes.push_back(code.get<std::string>());
    }
    if (out.codes.empty()) Fail(where, "\"codes\" is empty");
    return out;
}

// Every code a scene lists or offers as an alternative needs a segment somewhere.
void CheckCodes(const TrackData& data) {
    // All codes are gathered before the first lookup, so a reference may point to a later scene.
    // The set spans the scenes, so the same code in two files counts as defined twice.
    std::set<std::string> known;
    for (const TrackScene& scene : data.scenes)
        for (const TrackSegment& segment : scene.segments)
            if (!known.insert(segment.code).second)
                Fail("track/" + scene.file, "segment code \"" + segment.code + "\" defined twice");
    for (const TrackScene& scene : data.scenes) {
        for (size_t i = 0; i < scene.codes.size(); ++i)
            if (!known.count(scene.codes[i]))
                Fail("track/" + scene.file, "codes[" + std::to_string(i) + "]: unknown segment code \"" + scene.codes[i] + "\"");
        for (const TrackSegment& segment : scene.segments)
            for (const std::string& code : segment.alternatives)
                if (!known.count(code))
                    Fail("track/" + scene.file, "segment \"" + segment.code + "\": unknown alternative \"" + code + "\"");
    }
}

}  // namespace

std::optional<TrackData> TrackLoader::Load(const std::string& dir, std::string* error) {
    try {
        TrackData data;
        const json track = ReadJson(dir, "track.json");
        // Without a "stream" entry the defaults of StreamTuning stay in force and its range checks
        // are not run.
        if (!Field(track, "stream").is_null()) ParseStream(track, &data);
        ParseLooks(track, &data);
        ParseKinds(dir, &data);
        const json scenes = Group(track, "scenes");
        if (scenes.empty()) Fail("track/track.json", "\"scenes\" is empty");
        for (const json& file : scenes) {
            if (!file.is_string()) Fail("track/track.json", "\"scenes\" must be file names");
            // ParseScene reads the looks and kinds from the same `data` it is being added to, so
            // both must be complete before this loop starts.
            data.scenes.push_back(ParseScene(dir, file.get<std::string>(), data));
        }
        CheckCodes(data);
        return data;
    } catch (const TrackError& e) {
        // `error` may be null when the caller needs no text. The half-filled data is dropped with
        // the try block, so a caller gets a whole track or none.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace kv
