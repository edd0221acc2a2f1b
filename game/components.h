#pragma once
// Every component type a scene file may name, the platform's and the game's, registered by name.
// Called where a run builds its engine, before its first scene loads; a second call changes
// nothing.

namespace deflect {

void RegisterComponents();

}  // namespace deflect
