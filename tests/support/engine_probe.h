#pragma once
// Tests' reach into the interpreter's private state: to stand a fresh engine
// where a running script would be, and to read what a run left behind.
#include "engine/engine.h"

namespace wexlar {

struct EngineProbe {
  static int32_t& depth(Engine& engine) { return engine.depth_; }
  static int32_t& state(Engine& engine) { return engine.state_; }
  static int32_t& errorCode(Engine& engine) { return engine.errorCode_; }
  static int32_t& extendedCode(Engine& engine) { return engine.extendedCode_; }
  static int32_t& currentLine(Engine& engine) { return engine.currentLine_; }
  static std::string& scriptFullPath(Engine& engine) { return engine.scriptFullPath_; }
};

}  // namespace wexlar
