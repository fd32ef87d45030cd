#pragma once

#include <map>

#include "content/ElementType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "level/EducationParameters.h"

namespace level {

// The level's tutorial: the first time the player meets certain controls it
// points at them with an arrow and a short text. Each kind is shown once per
// installation (the preference under the kind's name remembers it), one at a
// time, and never in the second after a pointer went away. Requests that cannot
// be shown now are dropped, not queued.
class Education : public engine::Component {
public:
    // A pointer is waiting for its delay or on screen.
    static inline bool showing = false;
    // The cooldown after a dismissed pointer runs.
    static inline bool timerSet = false;

    const engine::Template* arrow = nullptr;
    const engine::Template* textField = nullptr;
    // The level's popup container: parent of the pointers.
    engine::Ref<engine::GameObject> main;
    float timer = 0;
    float timeToWait = 1.0f;
    std::map<content::ElementType, EducationParameters> educationParams;

    // Shows the pointer of kind at target when it is allowed now.
    void Try(content::ElementType type, engine::GameObject* target);
    // Waits the kind's delay, then puts arrow and text next to target.
    engine::Routine SpawnEducation(content::ElementType type, engine::Ref<engine::GameObject> target,
                                   EducationParameters param);
    // A pointer went away: the cooldown starts.
    static void StartTimer();
    static void ResetStatics();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace level
