/*
 * Checks how Console reads numbers, words and lines from scripted input, and what it prints when a
 * number must be asked for again. A loop read retries until a number comes, while a single read
 * gives 0 on failure. Reads on one console share its input, so each expectation depends on what
 * the reads before it left behind.
 */
#include <gtest/gtest.h>

#include "console_capture.h"

namespace {

using RestOfLine = Console::RestOfLine;

// A failed line costs one message however many words it has, so "x y" prints "again" once. The
// empty line and the leading blanks are skipped without a message.
TEST(Console, NumericReadLoopRetriesLineByLine) {
  ConsoleCapture capture("abc\nx y\n\n  42 tail\nnext\n");
  Console& console = capture.TheBoundConsole();
  EXPECT_EQ(console.ReadIntLoop("again\n", RestOfLine::kDiscard), 42);
  EXPECT_EQ(console.ReadLine(), "next");
  EXPECT_EQ(capture.Output(), "again\nagain\n");
}

TEST(Console, NumericReadLoopCanKeepTheRestOfTheLine) {
  ConsoleCapture capture("30 x\n12.5\n");
  Console& console = capture.TheBoundConsole();
  EXPECT_EQ(console.ReadIntLoop("", RestOfLine::kKeep), 30);
  EXPECT_EQ(console.ReadLine(), " x");
  EXPECT_EQ(console.ReadIntLoop("", RestOfLine::kKeep), 12);
  // Reading 12 as an integer stops at the point, so the kept rest ".5" is a number of its own.
  EXPECT_FLOAT_EQ(console.ReadFloatLoop("", RestOfLine::kKeep), 0.5F);
}

TEST(Console, OutOfRangeIntegerIsAFailedRead) {
  ConsoleCapture capture("99999999999\n7\n99999999999\n");
  Console& console = capture.TheBoundConsole();
  EXPECT_EQ(console.ReadIntLoop("again\n", RestOfLine::kKeep), 7);
  EXPECT_EQ(capture.Output(), "again\n");
  EXPECT_EQ(console.ReadSingleInt(), 0);
}

TEST(Console, SingleReadGivesZeroAndDiscardsTheLine) {
  ConsoleCapture capture("x 5\n3\n" + std::string(100, 'y') + "\n");
  Console& console = capture.TheBoundConsole();
  EXPECT_EQ(console.ReadSingleInt(), 0);
  EXPECT_EQ(console.ReadSingleInt(), 3);
  EXPECT_EQ(console.ReadSingleInt(), 0);
  // Only 80 characters went with the failed read; the rest of the long line is still there.
  EXPECT_EQ(console.ReadLine(), std::string(20, 'y'));
}

TEST(Console, EndOfInputEndsEveryKindOfRead) {
  const auto ended = [](const std::string& input, auto read) {
    ConsoleCapture capture(input);
    EXPECT_THROW(read(capture.TheBoundConsole()), ConsoleInputEnded) << input;
  };
  ended("", [](Console& c) { c.ReadSingleInt(); });
  ended("  \n\n", [](Console& c) { c.ReadIntLoop("", RestOfLine::kKeep); });
  // Running out of input must end the retry loop, which would otherwise fail forever.
  ended("abc\n", [](Console& c) { c.ReadIntLoop("", RestOfLine::kKeep); });
  ended("", [](Console& c) { c.ReadLine(); });
  ended("", [](Console& c) { c.DropOneChar(); });
  ended(" \n", [](Console& c) { c.ReadWord(); });
}

TEST(Console, PartialLineAtEndIsALineAndALoneSignIsAFailedRead) {
  ConsoleCapture capture("-");
  Console& console = capture.TheBoundConsole();
  // The lone sign is consumed by the failed read, so the next read finds the input ended.
  EXPECT_EQ(console.ReadSingleInt(), 0);
  EXPECT_THROW(console.ReadSingleInt(), ConsoleInputEnded);

  ConsoleCapture partial("herd");
  EXPECT_EQ(partial.TheBoundConsole().ReadLine(), "herd");
  EXPECT_THROW(partial.TheBoundConsole().ReadLine(), ConsoleInputEnded);
}

TEST(Console, WordStopsAtBlankAndLeavesIt) {
  ConsoleCapture capture("  herd.txt more\n");
  Console& console = capture.TheBoundConsole();
  EXPECT_EQ(console.ReadWord(), "herd.txt");
  EXPECT_EQ(console.ReadLine(), " more");
}

}  // namespace
