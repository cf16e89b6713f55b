#pragma once
// A list of handlers that a widget invokes in order (a button's click, a slider's change).
// Handlers written in data are (target object, component type, method name, argument)
// calls: the method is looked up among those registered with UiMethods for that component;
// a method nobody registered reaches the component as a message. Code adds handlers as
// std::function. A slider hands its value to calls marked `dynamic`.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace db {

struct UiArgument {
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;
};

struct UiCall {
    Ref<GameObject> target;
    // Registered type name; empty: every component of the target; "GameObject" with
    // "SetActive" shows or hides the target by `boolArgument`.
    std::string component;
    std::string method;
    int intArgument = 0;
    float floatArgument = 0.0f;
    bool boolArgument = false;
    std::string stringArgument;
    bool dynamic = false; // receives the invoking widget's value as its float argument

    void Fields(FieldVisitor& v);
    void Invoke(const float* value) const;
};

class UiEvent {
public:
    using Listener = std::function<void()>;
    using ValueListener = std::function<void(float)>;

    // Calls from data, invoked before the listeners added in code.
    std::vector<UiCall> persistentCalls;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener);
    int AddListener(ValueListener listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke() const { Run(nullptr); }
    void Invoke(float value) const { Run(&value); }

private:
    struct Entry {
        int id;
        Listener plain;
        ValueListener valued;
    };
    void Run(const float* value) const;
    std::vector<Entry> listeners;
    int nextId = 1;
};

} // namespace db
