#pragma once
// What the loader tests share: a notice that records what it is told, a check
// of the loaded lines and their origins, and the report the pre-pass gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application_state.h"
#include "engine/engine.h"
#include "script/script_lines.h"
#include "support/capturing_host.h"

namespace wexlar::testing {

// "caption|text" of every notice given to recordNotice.
inline std::vector<std::string> notices;

inline void recordNotice(std::string_view caption, std::string_view text) {
  notices.push_back(std::string(caption) + "|" + std::string(text));
}

struct ExpectedLine {
  const char* text;
  const char* file;  // relative to the folder the test names
  int number;
};

inline void expectLines(const ScriptLines& lines, std::span<const ExpectedLine> expected,
                        const std::filesystem::path& folder) {
  ASSERT_EQ(lines.lineCount(), static_cast<int>(expected.size()));
  for (int i = 1; i <= lines.lineCount(); ++i) {
    const ExpectedLine& e = expected[static_cast<std::size_t>(i) - 1];
    ASSERT_NE(lines.lineText(i), nullptr);
    EXPECT_EQ(*lines.lineText(i), e.text);
    const std::string* file = lines.sourceFilePath(lines.fileIndexOf(i));
    EXPECT_EQ(file ? *file : "(none)", (folder / e.file).string()) << e.text;
    EXPECT_EQ(lines.lineNumberOf(i), e.number) << e.text;
  }
}

// Indexes `lines` and runs the engine's start-up checks with /ErrorStdOut,
// which must fail; gives what was reported.
inline std::string failedStartReport(ScriptLines& lines, const std::string& scriptPath) {
  lines.buildIndex();
  ApplicationState app;
  app.errorStdOut = true;
  CapturingHost host;
  Engine engine(lines, app, &host);
  EXPECT_NE(engine.initialise(scriptPath), 0);
  return host.output;
}

}  // namespace wexlar::testing
