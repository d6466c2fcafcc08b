#include "console/console_buffers.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace {

// Output that is held back until flushed; `shown` is what a reader could see so far.
class HeldOutput : public std::streambuf {
 public:
  std::string shown;

 protected:
  int_type overflow(int_type c) override {
    held_ += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char_type* s, std::streamsize n) override {
    held_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    shown += std::exchange(held_, "");
    return 0;
  }

 private:
  std::string held_;
};

// Input that arrives one line per read, as from a program that answers each prompt; notes what
// output had been shown each time it was asked for more.
class LineByLineInput : public std::streambuf {
 public:
  LineByLineInput(std::vector<std::string> lines, const HeldOutput& output)
      : lines_(std::move(lines)), output_(output) {}

  std::vector<std::string> shownAtEachRead;

 protected:
  int_type underflow() override {
    if (next_ == lines_.size()) {
      return traits_type::eof();
    }
    shownAtEachRead.push_back(output_.shown);
    std::string& line = lines_[next_++];
    setg(line.data(), line.data(), line.data() + line.size());
    return traits_type::to_int_type(line[0]);
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  const HeldOutput& output_;
};

// Two prompts answered by number, the way the menus read (the line end stays behind).
std::vector<std::string> ShownAtEachRead(bool inputReadyAhead, std::string& shownAtEnd) {
  HeldOutput held;
  std::ostream out(&held);
  LineByLineInput lines({"5\n", "7\n"}, held);
  FlushBeforeWaitInput flushing(lines, out, [inputReadyAhead] { return inputReadyAhead; });
  std::istream in(&flushing);
  Console console(in, out);
  out << "first? ";
  EXPECT_EQ(console.ReadSingleInt(), 5);
  out << "second? ";
  EXPECT_EQ(console.ReadSingleInt(), 7);
  out << "done";
  console.Flush();
  shownAtEnd = held.shown;
  return lines.shownAtEachRead;
}

TEST(FlushBeforeWaitInput, EveryPromptIsShownBeforeTheReadThatWaitsForIt) {
  std::string shownAtEnd;
  EXPECT_EQ(ShownAtEachRead(false, shownAtEnd),
            (std::vector<std::string>{"first? ", "first? second? "}));
  EXPECT_EQ(shownAtEnd, "first? second? done");
}

TEST(FlushBeforeWaitInput, InputReadyAheadIsReadWithoutWritingOut) {
  std::string shownAtEnd;
  EXPECT_EQ(ShownAtEachRead(true, shownAtEnd), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(shownAtEnd, "first? second? done");
}

// What runs before a wait (the recovery copy) is done before the prompt can be seen, and only
// when the read would wait.
TEST(FlushBeforeWaitInput, BeforeWaitRunsJustBeforeThePromptIsShown) {
  for (const bool inputReadyAhead : {false, true}) {
    HeldOutput held;
    std::ostream out(&held);
    LineByLineInput lines({"5\n", "7\n"}, held);
    std::vector<std::string> shownBeforeWait;
    FlushBeforeWaitInput flushing(
        lines, out, [inputReadyAhead] { return inputReadyAhead; },
        [&] { shownBeforeWait.push_back(held.shown); });
    std::istream in(&flushing);
    Console console(in, out);
    out << "first? ";
    console.ReadSingleInt();
    out << "second? ";
    console.ReadSingleInt();
    const std::vector<std::string> expected =
        inputReadyAhead ? std::vector<std::string>{} : std::vector<std::string>{"", "first? "};
    EXPECT_EQ(shownBeforeWait, expected);
  }
}

}  // namespace
