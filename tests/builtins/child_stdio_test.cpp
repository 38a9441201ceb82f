// The pipes behind Run's stdio flags, without a child: which pipes the flags
// ask for, the table of the script's ends by process ID (which closes what it
// lets go), and reads and writes that never wait.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "builtins/child_stdio.h"
#include "engine/script_end_release.h"

namespace wexlar {
namespace {

TEST(StdioFlags, EachBitAsksForOnePipeAndEightMergesErrorIntoOutput) {
  struct Case {
    int32_t flags;
    bool input, output, error, errorToOutput;
  };
  const Case cases[] = {
      {0, false, false, false, false},  {1, true, false, false, false},
      {2, false, true, false, false},   {4, false, false, true, false},
      {7, true, true, true, false},     {8, false, true, false, true},  // 8 makes the output pipe
      {12, false, true, false, true},   // merged: no error pipe of its own
      {11, true, true, false, true},    {16, false, false, false, false},  // other bits are ignored
      {-1, true, true, false, true},
  };
  for (const Case& c : cases) {
    const StdioRequest request = StdioRequest::fromFlags(c.flags);
    EXPECT_EQ(request.input, c.input) << c.flags;
    EXPECT_EQ(request.output, c.output) << c.flags;
    EXPECT_EQ(request.error, c.error) << c.flags;
    EXPECT_EQ(request.errorToOutput, c.errorToOutput) << c.flags;
    EXPECT_EQ(request.any(), c.input || c.output || c.error) << c.flags;
  }
}

// A pipe whose reading end is handed to the code under test; the test keeps
// the writing end and sees through it when the reading end is closed.
struct TestPipe {
  UniqueHandle read, write;
  TestPipe() { CreatePipe(read.receive(), write.receive(), nullptr, kPipeBufferSize); }
  // True once nobody holds the reading end any more.
  bool readerClosed() const {
    DWORD written = 0;
    return WriteFile(write.get(), "x", 1, &written, nullptr) == FALSE;
  }
};

ChildPipes outputPipes(TestPipe& pipe) {
  ChildPipes pipes;
  pipes.output.reset(pipe.read.release());
  pipes.hasOutput = true;
  return pipes;
}

TEST(ChildStdioTable, KeepsFindsReplacesAndClosesByProcessId) {
  TestPipe first, second, third;
  ChildStdioTable table;
  table.add(40, outputPipes(first));
  table.add(44, outputPipes(second));
  ASSERT_NE(table.find(40), nullptr);
  EXPECT_TRUE(table.find(40)->hasOutput);
  EXPECT_EQ(table.find(41), nullptr);
  EXPECT_FALSE(first.readerClosed());

  // A process ID handed out again takes the place of the old child's pipes.
  table.add(40, outputPipes(third));
  EXPECT_TRUE(first.readerClosed());
  EXPECT_EQ(table.size(), 2u);

  EXPECT_TRUE(table.remove(44));
  EXPECT_TRUE(second.readerClosed());
  EXPECT_FALSE(table.remove(44));
  EXPECT_EQ(table.find(44), nullptr);

  table.clear();
  EXPECT_TRUE(third.readerClosed());
  EXPECT_EQ(table.size(), 0u);
}

TEST(ChildStdioTable, TheScriptsPipesCloseWhenTheScriptEnds) {
  TestPipe pipe;
  keepChildPipes(1234, outputPipes(pipe));
  ASSERT_NE(childStdio().find(1234), nullptr);
  runScriptEndReleases();
  EXPECT_EQ(childStdio().find(1234), nullptr);
  EXPECT_TRUE(pipe.readerClosed());
}

void put(const TestPipe& pipe, const std::string& text) {
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(pipe.write.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
}

TEST(PipeReads, GiveWhatIsThereAndTellTheEndOnlyOnceEmpty) {
  TestPipe pipe;
  PipeRead read = readAvailable(pipe.read.get(), false);
  EXPECT_EQ(read.data, "");
  EXPECT_FALSE(read.ended);

  put(pipe, "abcdefghij");
  EXPECT_EQ(readAvailable(pipe.read.get(), true).data, "abcdefghij");  // a peek leaves it
  EXPECT_EQ(readAvailable(pipe.read.get(), false, 4).data, "abcd");
  pipe.write.reset();
  read = readAvailable(pipe.read.get(), false);
  EXPECT_EQ(read.data, "efghij");
  EXPECT_FALSE(read.ended);  // what was written before the end still comes
  read = readAvailable(pipe.read.get(), false);
  EXPECT_EQ(read.data, "");
  EXPECT_TRUE(read.ended);
}

TEST(PipeWrites, TakeWhatFitsWithoutWaitingThenTellTheReaderIsGone) {
  TestPipe pipe;
  ASSERT_TRUE(makeWritesNonBlocking(pipe.write.get()));
  const std::string megabyte(1024 * 1024, 'm');
  const int64_t taken = writeWhatFits(pipe.write.get(), megabyte);
  EXPECT_GE(taken, static_cast<int64_t>(kPipeBufferSize));
  EXPECT_LT(taken, static_cast<int64_t>(megabyte.size()));
  EXPECT_EQ(writeWhatFits(pipe.write.get(), megabyte), 0);  // full until read

  int64_t drained = 0;
  for (PipeRead read; !(read = readAvailable(pipe.read.get(), false)).data.empty();)
    drained += static_cast<int64_t>(read.data.size());
  EXPECT_EQ(drained, taken);
  EXPECT_EQ(writeWhatFits(pipe.write.get(), "after"), 5);

  pipe.read.reset();
  EXPECT_EQ(writeWhatFits(pipe.write.get(), "gone"), -1);
}

bool inheritable(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) && (flags & HANDLE_FLAG_INHERIT) != 0;
}

TEST(ChildStdioStart, TheChildsEndsAreInheritedTheScriptsAreNot) {
  ChildStdioStart start;
  ASSERT_TRUE(start.open(StdioRequest::fromFlags(7)));
  EXPECT_TRUE(inheritable(start.childInput()));
  EXPECT_TRUE(inheritable(start.childOutput()));
  EXPECT_TRUE(inheritable(start.childError()));
  const ChildPipes pipes = start.takeScriptEnds();
  ASSERT_TRUE(pipes.input && pipes.output && pipes.error);
  EXPECT_FALSE(inheritable(pipes.input.get()));
  EXPECT_FALSE(inheritable(pipes.output.get()));
  EXPECT_FALSE(inheritable(pipes.error.get()));
}

TEST(ChildStdioStart, MergedErrorReachesTheOutputPipeWhichEndsWithTheChildsEnds) {
  ChildStdioStart start;
  ASSERT_TRUE(start.open(StdioRequest::fromFlags(8)));
  ASSERT_NE(start.childError(), start.childOutput());
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(start.childOutput(), "out,", 4, &written, nullptr));
  ASSERT_TRUE(WriteFile(start.childError(), "err", 3, &written, nullptr));
  ChildPipes pipes = start.takeScriptEnds();
  EXPECT_TRUE(pipes.hasOutput);
  EXPECT_FALSE(pipes.hasError);
  EXPECT_FALSE(pipes.error);
  start.closeChildEnds();
  EXPECT_EQ(readAvailable(pipes.output.get(), false).data, "out,err");
  EXPECT_TRUE(readAvailable(pipes.output.get(), false).ended);
}

}  // namespace
}  // namespace wexlar
