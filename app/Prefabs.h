#pragma once

namespace app {

// Registers every object template ("~PREFABS/<name>") with the engine: each is a
// builder that makes the object tree with its components and editor fields.
void RegisterTemplates();

}  // namespace app
