#pragma once
// An animator's state machine as data (asset kind "animator", assets/animators/<name>.json):
// named bool, trigger and float parameters; states that play a clip at a speed; transitions
// from a state, or from any state, with conditions on the parameters, an optional exit time
// (the fraction of the state's clip that must have played) and a cross-fade duration in
// seconds. The format is described in docs/ANIMATION.md.
#include <string>
#include <string_view>
#include <vector>

namespace db {

class AnimationClip;

enum class ParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f; // bools and triggers: 0 or 1
};

enum class ConditionMode { If, IfNot, Greater, Less };

struct TransitionCondition {
    int parameter = 0; // index into the parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1; // -1: from any state
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // fraction of the source state's clip
    float duration = 0.0f; // seconds of cross-fade
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr; // nullptr: an empty state that holds the pose
    float speed = 1.0f;
};

class AnimatorController {
public:
    static constexpr const char* kAssetKind = "animator";

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // any-state ones are checked first
    int defaultState = 0;

    int StateIndex(std::string_view state) const;
    int ParameterIndex(std::string_view parameter) const;

    // The transitions that can leave the state, as indices into `transitions` in the order
    // they are tried: an animator weighs only these each frame, not every state's.
    const std::vector<int>& TransitionsFrom(int state) const { return transitionsFrom[std::size_t(state)]; }
    // Builds those lists; reading and adding a controller do it, code that changes the
    // states or transitions of one afterwards calls it again.
    void IndexTransitions();

private:
    std::vector<std::vector<int>> transitionsFrom; // one list per state
};

namespace AnimatorControllers {
void RegisterAssetKind();
// The controller of that name, read on first use; nullptr when there is no such file.
// A malformed file is a DataError naming the file and place.
const AnimatorController* Find(std::string_view name);
// Reads a controller from JSON (tests, tools); `file` names it in errors.
AnimatorController Parse(const std::string& name, const std::string& jsonText, const std::string& file);
const AnimatorController& Add(AnimatorController controller);
} // namespace AnimatorControllers

} // namespace db
