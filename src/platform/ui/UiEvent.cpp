/*
 * Runs the handlers of a widget event: first the calls written in data, then the listeners added
 * in code. Both Invoke overloads end in Run, which passes the value by pointer, null meaning that
 * the event carries none. Each data call finds its target, then its component, and tries UiMethods
 * before falling back to a message.
 */
#include "platform/ui/UiEvent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/UiMethods.h"

namespace db {

void UiCall::Fields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "component", component);
    Field(v, "method", method);
    Field(v, "intArgument", intArgument);
    Field(v, "floatArgument", floatArgument);
    Field(v, "boolArgument", boolArgument);
    Field(v, "stringArgument", stringArgument);
    Field(v, "dynamic", dynamic);
}

void UiCall::Invoke(const float* value) const {
    GameObject* object = target.Get();
    if (!object) {
        Log::Warning("UI call \"{}\": its target is missing", method);
        return;
    }
    UiArgument argument{intArgument, floatArgument, boolArgument, stringArgument};
    // A dynamic call run by an event without a value keeps the floatArgument from its data.
    if (dynamic && value) argument.floatValue = *value;
    // Showing and hiding panels is the commonest wiring; it targets the object itself.
    if (component == "GameObject") {
        if (method == "SetActive")
            object->SetActive(argument.boolValue);
        else
            Log::Warning("UI call \"{}\": a GameObject only offers SetActive", method);
        // Returns even for an unknown method, so the name "GameObject" is not searched for among
        // the components.
        return;
    }
    bool found = false;
    for (const auto& c : object->Components()) {
        if (!component.empty() && c->TypeName() != component) continue;
        found = true;
        // Methods the component did not register reach it as a message.
        if (!UiMethods::Invoke(*c, method, argument)) c->ReceiveMessage(method);
        // A named type stops at its first match, so a second component of that type is not called;
        // an empty name goes on through all of them.
        if (!component.empty()) return;
    }
    if (!found) Log::Warning("UI call \"{}\": \"{}\" has no component {}", method, object->Path(), component);
}

int UiEvent::AddListener(Listener listener) {
    // Only one of the two functions is filled, and Run tells by that which to call. Both overloads
    // draw ids from the same counter, which RemoveAllListeners does not reset, so an old id cannot
    // remove a later listener.
    listeners.push_back({nextId, std::move(listener), nullptr});
    return nextId++;
}

int UiEvent::AddListener(ValueListener listener) {
    listeners.push_back({nextId, nullptr, std::move(listener)});
    return nextId++;
}

void UiEvent::RemoveListener(int id) {
    // An id that is not in the list removes nothing.
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; }),
                    listeners.end());
}

void UiEvent::RemoveAllListeners() { listeners.clear(); }

void UiEvent::Run(const float* value) const {
    for (const UiCall& call : persistentCalls) call.Invoke(value);
    // By index: a handler may add listeners while the event runs; those wait for the next.
    for (size_t i = 0, n = listeners.size(); i < n && i < listeners.size(); ++i) {
        const Entry& e = listeners[i];
        if (e.plain)
            e.plain();
        else if (e.valued)
            e.valued(value ? *value : 0.0f);
    }
}

} // namespace db
