/*
 * Turns the JSON description of an audio bank into a linked AudioBank. Load finds and reads the
 * file, Parse hands it to a BankParser, and the parser reads parameters, sounds, events and start
 * events in that order, because later sections look up names that earlier ones stored. Synthesised
 * sounds are only queued while the sounds are read; RenderAll then fills them in, on several
 * threads where it can. JSON goes into plain structs first, and the checks that follow throw a
 * DataError carrying the JSON pointer of the bad value. ParameterCurve::Evaluate is the part that
 * playing voices use later.
 */
#include "platform/audio/AudioBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "platform/audio/SynthPatch.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"

namespace db {

// Pairs each word used in the JSON with a number. The array is static because the returned span
// only points at it; a local array would be gone once Entries returns.
template <> struct EnumTraits<Waveform> {
    static std::span<const EnumEntry> Entries() {
        static const std::array<EnumEntry, 6> e{{{"sine", 0}, {"triangle", 1}, {"saw", 2}, {"square", 3},
                                                 {"noise", 4}, {"crackle", 5}}};
        return e;
    }
};
template <> struct EnumTraits<FilterType> {
    static std::span<const EnumEntry> Entries() {
        static const std::array<EnumEntry, 5> e{
            {{"none", 0}, {"onePole", 1}, {"lowpass", 2}, {"highpass", 3}, {"bandpass", 4}}};
        return e;
    }
};
// The numbers follow the order of VoiceTarget in AudioBank.h, so reordering that enum means
// changing this table too. The JSON word for Cutoff is "lowpass".
template <> struct EnumTraits<VoiceTarget> {
    static std::span<const EnumEntry> Entries() {
        static const std::array<EnumEntry, 3> e{{{"volume", 0}, {"pitch", 1}, {"lowpass", 2}}};
        return e;
    }
};
template <> struct EnumTraits<AudioBus> {
    static std::span<const EnumEntry> Entries() {
        static const std::array<EnumEntry, 2> e{{{"effects", 0}, {"ambience", 1}}};
        return e;
    }
};
// Must keep step with VoiceLimit, where StealOldest is 0 and Refuse is 1.
template <> struct EnumTraits<VoiceLimit> {
    static std::span<const EnumEntry> Entries() {
        static const std::array<EnumEntry, 2> e{{{"stealOldest", 0}, {"refuse", 1}}};
        return e;
    }
};

float ParameterCurve::Evaluate(float x) const {
    if (points.empty()) return 0.0f;
    if (x <= points.front().x) return points.front().y;
    if (x >= points.back().x) return points.back().y;
    // The two returns above leave x strictly between the first and last point, so the search finds
    // a point that has another before it. Points sharing an x make a step: for (0, 0), (5, 1), (5,
    // 3), (10, 3) the search at x = 5 passes both middle points, and the result is 3.
    auto next = std::upper_bound(points.begin(), points.end(), x,
                                 [](float v, const glm::vec2& p) { return v < p.x; });
    const glm::vec2& b = *next;
    const glm::vec2& a = *(next - 1);
    float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
    return a.y + (b.y - a.y) * t;
}

namespace {

// The bank's file as read: plain values and names, checked and linked afterwards.
struct MappingData {
    std::string parameter;
    VoiceTarget target = VoiceTarget::Volume;
    std::vector<glm::vec2> curve;
    void Fields(FieldVisitor& v) {
        Field(v, "parameter", parameter);
        Field(v, "target", target);
        Field(v, "curve", curve);
    }
};

struct SetData {
    std::string parameter;
    float value = 0.0f;
    void Fields(FieldVisitor& v) {
        Field(v, "parameter", parameter);
        Field(v, "value", value);
    }
};

// Holds the parts of an event that name other things until ReadEvents can turn the names into
// pointers and indices. Plain settings need no linking, so Fields writes those straight into the
// AudioEvent.
struct EventData {
    std::vector<std::string> sounds;
    std::vector<std::string> stop;
    std::vector<SetData> set;
    std::vector<MappingData> parameters;
    void Fields(FieldVisitor& v, AudioEvent& e) {
        Field(v, "sounds", sounds);
        Field(v, "volume", e.volume);
        Field(v, "pitch", e.pitch);
        Field(v, "lowpass", e.cutoff);
        Field(v, "cooldown", e.cooldown);
        Field(v, "maxVoices", e.maxVoices);
        Field(v, "perObject", e.perObject);
        Field(v, "limit", e.limit);
        Field(v, "loop", e.loop);
        Field(v, "bus", e.bus);
        Field(v, "fadeIn", e.fadeIn);
        Field(v, "fadeOut", e.fadeOut);
        Field(v, "stop", stop);
        Field(v, "set", set);
        Field(v, "parameters", parameters);
    }
};

// When BeginRecord returns false the filter keeps the values it already had, and EndRecord must
// not be called.
void VisitFilter(FieldVisitor& v, const char* name, SynthFilter& f) {
    if (!v.BeginRecord(name)) return;
    Field(v, "type", f.type);
    Field(v, "cutoff", f.cutoff);
    Field(v, "cutoffEnd", f.cutoffEnd);
    Field(v, "q", f.q);
    v.EndRecord();
}

void VisitLayer(FieldVisitor& v, SynthLayer& l) {
    Field(v, "wave", l.wave);
    Field(v, "frequency", l.frequency);
    Field(v, "frequencyEnd", l.frequencyEnd);
    Field(v, "sweepTime", l.sweepTime);
    Field(v, "start", l.start);
    Field(v, "duration", l.duration);
    Field(v, "gain", l.gain);
    Field(v, "density", l.density);
    Field(v, "vibratoRate", l.vibratoRate);
    Field(v, "vibratoDepth", l.vibratoDepth);
    Field(v, "tremoloRate", l.tremoloRate);
    Field(v, "tremoloDepth", l.tremoloDepth);
    // The envelope is a nested record, so its fields are read between their own BeginRecord and
    // EndRecord.
    if (v.BeginRecord("envelope")) {
        Field(v, "attack", l.envelope.attack);
        Field(v, "decay", l.envelope.decay);
        Field(v, "sustain", l.envelope.sustain);
        Field(v, "release", l.envelope.release);
        v.EndRecord();
    }
    VisitFilter(v, "filter", l.filter);
}

// A synthesised sound waiting to be rendered.
struct PendingPatch {
    SynthPatch patch;
    uint32_t seed = 0;
    Sound* sound = nullptr;
    // A rough cost, used only to order the queue: the longer of the patch length and the last
    // layer's end, times the layer count plus one. Two layers ending at 1.0 and 1.5 seconds with a
    // length of 0 give 1.5 * 3 = 4.5.
    float Work() const {
        float length = patch.length;
        for (const SynthLayer& l : patch.layers) length = std::max(length, l.start + l.duration);
        return length * float(patch.layers.size() + 1);
    }
};

// Rendering the patches is most of what starting the game costs. Each depends on its own
// data and seed only, so they render side by side on the machine's cores, the longest
// first, into the same samples as one after another. The browser build has no threads.
void RenderAll(std::vector<PendingPatch>& pending) {
    // Starting with the longest keeps a big patch from being picked up last, when one thread would
    // work on it while the others sit idle. Sorting moves the entries but not the sounds they
    // point to, which live on the heap.
    std::sort(pending.begin(), pending.end(),
              [](const PendingPatch& a, const PendingPatch& b) { return a.Work() > b.Work(); });
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    // Run by the helpers and the calling thread alike. The atomic counter hands each index to one
    // thread, so no two threads write the same Sound and the queue needs no lock.
    auto work = [&] {
        for (size_t i; (i = next++) < pending.size();) {
            try {
                *pending[i].sound = RenderPatch(pending[i].patch, pending[i].seed);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // for the caller. Only the thread that finds the flag still unset stores its
                // exception; later ones are dropped, and the remaining patches still render.
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
#ifdef __EMSCRIPTEN__
    const size_t helpers = 0;
#else
    constexpr size_t kMostThreads = 8;
    // hardware_concurrency may return 0 when the count is unknown; that is treated as one core.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence the minus one: 16 cores and 3 patches give 2 helpers.
    // The inner max keeps an empty queue from making the minimum 0, which would wrap around in the
    // unsigned subtraction.
    const size_t helpers = std::min({cores, kMostThreads, std::max<size_t>(pending.size(), 1)}) - 1;
#endif
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    // The joins must come before the failure is read: they make a helper's write to it visible
    // here, and the helpers use this function's locals by reference.
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Builds one bank from one JSON root. The half-built bank stays in a member until Parse returns
// it, so an exception on the way destroys it with the parser.
class BankParser {
public:
    BankParser(const std::string& f, const std::string& folder) : file(f), soundFolder(folder) {}

    std::unique_ptr<AudioBank> Parse(const Json& root) {
        if (!root.is_object()) Fail("", "expected an object with \"parameters\", \"sounds\" and \"events\"");
        // Unknown fields are refused before anything is read, so a misspelt section name is
        // reported rather than quietly skipped.
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "parameters" && it.key() != "sounds" && it.key() != "events" &&
                it.key() != "startEvents")
                Fail(std::string("/").append(PointerToken(it.key())), fmt::format("unknown field \"{}\"", it.key()));
        bank = std::make_unique<AudioBank>();
        if (root.contains("parameters")) ReadParameters(Section(root, "parameters"));
        if (root.contains("sounds")) ReadSounds(Section(root, "sounds"));
        // Runs after ReadSounds has queued everything and before the bank can leave Parse. Events
        // store only pointers to the sounds, so they don't depend on the rendered samples.
        RenderAll(pending);
        if (root.contains("events")) ReadEvents(Section(root, "events"));
        if (root.contains("startEvents")) ReadStartEvents(root["startEvents"]);
        // The move is spelled out because bank is a member; only local variables are moved
        // implicitly on return.
        return std::move(bank);
    }

private:
    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const {
        throw DataError(file, pointer, what);
    }

    // Call it only for a key known to be present, as Parse does with contains: indexing a const
    // JSON object with a missing key is not allowed.
    const Json& Section(const Json& root, const char* key) const {
        const Json& j = root[key];
        if (!j.is_object()) Fail(std::string("/") + key, "expected an object of named entries");
        return j;
    }

    // Does not return when ok is false, so the code after a check can rely on it, for instance to
    // use an index that was tested for -1.
    void Check(bool ok, const std::string& pointer, const std::string& what) const {
        if (!ok) Fail(pointer, what);
    }

    void ReadParameters(const Json& section) {
        for (auto it = section.begin(); it != section.end(); ++it) {
            // The name goes through PointerToken because it becomes one step of a JSON pointer,
            // where some characters need escaping.
            std::string p = "/parameters/" + PointerToken(it.key());
            AudioParameter param;
            param.name = it.key();
            std::vector<PendingReference> refs;
            JsonReader r(it.value(), file, p, refs);
            Field(r, "default", param.defaultValue);
            Field(r, "min", param.min);
            Field(r, "max", param.max);
            r.Finish();
            // The range is tested before the default, so a reversed range is reported at max and
            // not blamed on the default. The default must fit as well: a parameter with min 1
            // whose default stays at 0 is refused.
            Check(param.min <= param.max, p + "/max", "max is below min");
            Check(param.defaultValue >= param.min && param.defaultValue <= param.max, p + "/default",
                  "the default lies outside min..max");
            bank->parameters.push_back(param);
        }
    }

    // A filter of type None is accepted whatever its other values are. A cutoffEnd of 0 is valid
    // and means no sweep, while the starting cutoff must be above 0.
    void CheckFilter(const SynthFilter& f, const std::string& p) const {
        if (f.type == FilterType::None) return;
        Check(f.cutoff > 0.0f, p + "/cutoff", "expected a cutoff above 0 Hz");
        Check(f.cutoffEnd >= 0.0f, p + "/cutoffEnd", "expected a cutoff of 0 (no sweep) or above");
        Check(f.q > 0.0f, p + "/q", "expected a q above 0");
    }

    // Checks one synthesised layer before it is queued. Start and duration are limited separately,
    // so a layer can end as late as 120 seconds.
    void CheckLayer(const SynthLayer& l, const std::string& p) const {
        Check(l.duration > 0.0f && l.duration <= 60.0f, p + "/duration", "expected 0 < duration <= 60 seconds");
        Check(l.start >= 0.0f && l.start <= 60.0f, p + "/start", "expected 0 <= start <= 60 seconds");
        Check(l.frequency > 0.0f, p + "/frequency", "expected a frequency above 0 Hz");
        Check(l.frequencyEnd >= 0.0f, p + "/frequencyEnd", "expected 0 (no sweep) or a frequency");
        Check(l.sweepTime >= 0.0f, p + "/sweepTime", "expected a time of 0 or more");
        Check(l.density >= 0.0f, p + "/density", "expected clicks per second, 0 or more");
        const Envelope& e = l.envelope;
        Check(e.attack >= 0 && e.decay >= 0 && e.release >= 0, p + "/envelope",
              "attack, decay and release cannot be negative");
        Check(e.sustain >= 0 && e.sustain <= 1, p + "/envelope/sustain", "expected a level from 0 to 1");
        Check(l.tremoloDepth >= 0 && l.tremoloDepth <= 1, p + "/tremoloDepth", "expected 0 to 1");
        CheckFilter(l.filter, p + "/filter");
    }

    // Reads each entry completely before deciding whether it is a file or a patch. A file is
    // loaded on the spot; a patch is checked and queued for RenderAll. Either way the bank gets a
    // Sound, which stays unfilled for a patch until the queue is rendered.
    void ReadSounds(const Json& section) {
        for (auto it = section.begin(); it != section.end(); ++it) {
            std::string p = "/sounds/" + PointerToken(it.key());
            SynthPatch patch;
            std::string soundFile;
            std::vector<PendingReference> refs;
            JsonReader r(it.value(), file, p, refs);
            Field(r, "file", soundFile);
            Field(r, "length", patch.length);
            Field(r, "peak", patch.peak);
            Field(r, "loop", patch.loop);
            Field(r, "loopCrossfade", patch.loopCrossfade);
            VisitFilter(r, "filter", patch.filter);
            std::size_t count = 0;
            if (r.BeginList("layers", count)) {
                patch.layers.resize(count);
                for (SynthLayer& l : patch.layers) {
                    // List elements have no field name, hence the null.
                    r.BeginRecord(nullptr);
                    VisitLayer(r, l);
                    r.EndRecord();
                }
                r.EndList();
            }
            r.Finish();
            auto sound = std::make_unique<Sound>();
            if (!soundFile.empty()) {
                Check(patch.layers.empty(), p + "/layers", "a sound is either a \"file\" or \"layers\", not both");
                // Sound files stay inside the audio folder: no absolute paths, no climbing out.
                std::filesystem::path rel(soundFile);
                // Compares whole path components with "..", so "../hit.wav" is refused while
                // "hit..2.wav" is an ordinary name.
                bool inside = rel.is_relative() && std::find(rel.begin(), rel.end(), "..") == rel.end();
                Check(inside, p + "/file", "expected a path inside the audio folder");
                // The loader's error concerns the WAV file. It is raised again against the bank's
                // own "file" field, with the WAV's problem and path kept in the message, so the
                // reader learns which entry to correct.
                try {
                    *sound = LoadWavSound(soundFolder + "/" + soundFile);
                } catch (const DataError& e) {
                    Fail(p + "/file", e.Problem() + " (" + e.File() + ")");
                }
                // The bank can switch looping on but not off: a sound that already loops after
                // loading stays that way.
                if (patch.loop) sound->loop = true;
            } else {
                Check(!patch.layers.empty(), p, "expected \"layers\" (a synthesised sound) or a \"file\"");
                for (size_t i = 0; i < patch.layers.size(); ++i)
                    CheckLayer(patch.layers[i], fmt::format("{}/layers/{}", p, i));
                CheckFilter(patch.filter, p + "/filter");
                Check(patch.length >= 0.0f && patch.length <= 60.0f, p + "/length", "expected 0 to 60 seconds");
                Check(patch.peak > 0.0f && patch.peak <= 1.0f, p + "/peak", "expected a peak above 0, at most 1");
                Check(patch.loopCrossfade >= 0.0f, p + "/loopCrossfade", "expected 0 seconds or more");
                // The queue keeps a plain pointer while the bank takes ownership just below. The
                // Sound is allocated on its own, so its address holds when the bank's vector
                // grows. The patch is moved from here and must not be read afterwards.
                pending.push_back({std::move(patch), Seed(it.key()), sound.get()});
            }
            // Both lists grow together, so an index found in soundNames is also the sound's place
            // in sounds.
            bank->soundNames.push_back(it.key());
            bank->sounds.push_back(std::move(sound));
        }
    }

    // The noise of a patch depends on its name only, so a bank always renders the same.
    static uint32_t Seed(const std::string& name) {
        uint32_t h = 2166136261u;
        // This is the 32-bit FNV-1a hash, which wraps around on overflow by design. Reading the
        // bytes as unsigned gives the same seed whether or not the platform's char is signed.
        // Renaming a sound changes its seed.
        for (unsigned char c : name) h = (h ^ c) * 16777619u;
        return h;
    }

    // Returns the first match, or -1, which callers must test before using it as an index.
    template <class T> static int IndexOf(const std::vector<T>& names, const std::string& name) {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
    int ParameterIndex(const std::string& name) const {
        for (size_t i = 0; i < bank->parameters.size(); ++i)
            if (bank->parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Reads, links and checks the events. Sounds become pointers into the bank; parameters and
    // stopped events become indices local to this bank, which AudioSystem translates or looks up
    // by bank when the event is posted.
    void ReadEvents(const Json& section) {
        std::vector<std::string> eventNames;
        // All names are gathered first so that "stop" can name an event that comes later in the
        // file, or the event itself. Both loops walk the section in the same order, so a position
        // here is also the index in bank->events.
        for (auto it = section.begin(); it != section.end(); ++it) eventNames.push_back(it.key());
        bank->events.resize(eventNames.size());
        size_t index = 0;
        for (auto it = section.begin(); it != section.end(); ++it, ++index) {
            std::string p = "/events/" + PointerToken(it.key());
            AudioEvent& e = bank->events[index];
            e.name = it.key();
            EventData data;
            std::vector<PendingReference> refs;
            JsonReader r(it.value(), file, p, refs);
            data.Fields(r, e);
            r.Finish();
            Check(!data.sounds.empty(), p + "/sounds", "an event needs at least one sound");
            for (size_t i = 0; i < data.sounds.size(); ++i) {
                int s = IndexOf(bank->soundNames, data.sounds[i]);
                Check(s >= 0, fmt::format("{}/sounds/{}", p, i), fmt::format("unknown sound \"{}\"", data.sounds[i]));
                // A sound listed twice is stored twice, which makes it more likely to be picked
                // when the event is posted.
                e.sounds.push_back(bank->sounds[s].get());
            }
            Check(e.volume.x >= 0 && e.volume.x <= e.volume.y && e.volume.y <= 4, p + "/volume",
                  "expected [min, max] gains with 0 <= min <= max <= 4");
            Check(e.pitch.x <= e.pitch.y && e.pitch.x >= -36 && e.pitch.y <= 36, p + "/pitch",
                  "expected [min, max] semitones within -36..36");
            Check(e.cutoff >= 20.0f, p + "/lowpass", "expected a cutoff of 20 Hz or more");
            Check(e.cooldown >= 0.0f, p + "/cooldown", "expected 0 seconds or more");
            Check(e.maxVoices >= 1 && e.maxVoices <= 64, p + "/maxVoices", "expected 1 to 64 voices");
            Check(e.fadeIn >= 0.0f && e.fadeOut >= 0.0f, p, "fades cannot be negative");
            for (size_t i = 0; i < data.stop.size(); ++i) {
                int s = IndexOf(eventNames, data.stop[i]);
                Check(s >= 0, fmt::format("{}/stop/{}", p, i), fmt::format("unknown event \"{}\"", data.stop[i]));
                e.stops.push_back(s);
            }
            for (size_t i = 0; i < data.set.size(); ++i) {
                int s = ParameterIndex(data.set[i].parameter);
                Check(s >= 0, fmt::format("{}/set/{}/parameter", p, i),
                      fmt::format("unknown parameter \"{}\"", data.set[i].parameter));
                // The value is not compared with the parameter's range here; AudioSystem::SetValue
                // clamps it when the event is posted.
                e.sets.emplace_back(s, data.set[i].value);
            }
            for (size_t i = 0; i < data.parameters.size(); ++i) {
                const MappingData& m = data.parameters[i];
                std::string mp = fmt::format("{}/parameters/{}", p, i);
                int s = ParameterIndex(m.parameter);
                Check(s >= 0, mp + "/parameter", fmt::format("unknown parameter \"{}\"", m.parameter));
                Check(!m.curve.empty(), mp + "/curve", "expected points [[value, setting], ...]");
                // Evaluate searches by x and depends on this order. Equal neighbours are allowed
                // and make a step.
                for (size_t k = 1; k < m.curve.size(); ++k)
                    Check(m.curve[k].x >= m.curve[k - 1].x, fmt::format("{}/curve/{}", mp, k),
                          "points must be in increasing order of value");
                // Checking the points is enough for the whole curve: between points the result
                // lies between their y values, and beyond the ends it is flat. A volume curve
                // through 0.5 and 2 stays within 0.5 to 2.
                for (size_t k = 0; k < m.curve.size(); ++k) {
                    float y = m.curve[k].y;
                    bool ok = m.target == VoiceTarget::Volume  ? y >= 0 && y <= 4
                              : m.target == VoiceTarget::Pitch ? y >= -36 && y <= 36
                                                               : y >= 20;
                    Check(ok, fmt::format("{}/curve/{}", mp, k),
                          "out of range: gains 0..4, semitones -36..36, cutoffs 20 Hz or more");
                }
                e.mappings.push_back({s, m.target, {m.curve}});
            }
        }
    }

    // Turns the names into indices into bank->events, so it must follow ReadEvents. In a bank
    // without events, any name listed here is unknown.
    void ReadStartEvents(const Json& list) {
        Check(list.is_array(), "/startEvents", "expected an array of event names");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string p = fmt::format("/startEvents/{}", i);
            Check(list[i].is_string(), p, "expected an event name");
            int found = -1;
            for (size_t k = 0; k < bank->events.size(); ++k)
                if (bank->events[k].name == list[i].get<std::string>()) found = static_cast<int>(k);
            Check(found >= 0, p, fmt::format("unknown event \"{}\"", list[i].get<std::string>()));
            bank->startEvents.push_back(found);
        }
    }

    // The parser borrows both strings, so they must outlive it. AudioBank::Parse meets this by
    // building and using the parser within one statement.
    const std::string& file;
    const std::string& soundFolder;
    std::unique_ptr<AudioBank> bank;
    std::vector<PendingPatch> pending; // rendered together once all sounds are read
};

} // namespace

std::unique_ptr<AudioBank> AudioBank::Parse(const Json& root, const std::string& file,
                                            const std::string& soundFolder) {
    return BankParser(file, soundFolder).Parse(root);
}

// The resolved path is passed on as the file name, so errors point to the actual file.
std::unique_ptr<AudioBank> AudioBank::Load(const std::string& name) {
    std::string path = AssetPaths::Resolve("audio/" + name + ".json");
    auto bank = Parse(ReadJsonFile(path), path, AssetPaths::Resolve("audio"));
    // Parse isn't told the bank's name. It is set here because AudioSystem::HasBank compares it to
    // avoid loading a bank twice.
    bank->name = name;
    return bank;
}

} // namespace db
