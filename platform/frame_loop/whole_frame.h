#pragma once
// One game frame as every backend runs it: the script's lines due by the frame's time, the
// engine's frame of 1/60 s, then the dumps due in it.

namespace deflect {

class Engine;
class ScriptRunner;

void RunWholeFrame(Engine& engine, ScriptRunner* script);

}  // namespace deflect
