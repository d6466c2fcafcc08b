/*
 * Provides the stream buffers between the standard streams and the console. Output gathers in
 * StandardOutputBuffer until it is full, flushed or destroyed, and ConsoleCharacterStreams lends
 * such buffers to std::cout and std::cerr for its lifetime. On the input side,
 * FlushBeforeWaitInput draws from another buffer and flushes the output before a read that may
 * wait.
 */
#include "console/console_buffers.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <utility>

#include "console/standard_input.h"
#include "console/standard_output.h"

StandardOutputBuffer::StandardOutputBuffer(StandardStream stream) : stream_(stream) {
  // This buffer replaces the C library's, so that one flush is one write to the device. Should
  // that be refused, the output is the same, written in more pieces.
  if (stream == StandardStream::kOutput) {
    static_cast<void>(std::setvbuf(stdout, nullptr, _IONBF, 0));
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

StandardOutputBuffer::~StandardOutputBuffer() {
  WriteOut();
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
  // The full buffer has to go out first to make room for c; if that fails, eof tells the stream
  // and c is not stored.
  if (!WriteOut()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int StandardOutputBuffer::sync() {
  return WriteOut() ? 0 : -1;
}

bool StandardOutputBuffer::WriteOut() {
  const auto pending = static_cast<std::size_t>(pptr() - pbase());
  // Resetting the pointers sets the pending count to zero, so it is taken beforehand; the
  // characters stay in the array for the write. As the reset comes first, a failed write is not
  // tried again with the next one.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (pending == 0) {
    return true;
  }
  return WriteStandardStream(stream_, std::string_view(buffer_.data(), pending));
}

ConsoleCharacterStreams::ConsoleCharacterStreams()
    : output_{std::cout, StandardStream::kOutput, std::nullopt},
      error_{std::cerr, StandardStream::kError, std::nullopt} {
  Take(output_);
  Take(error_);
}

ConsoleCharacterStreams::~ConsoleCharacterStreams() {
  // Both streams are flushed and given back before either standard stream is ended, and before the
  // members holding the buffers are destroyed.
  GiveBack(output_);
  GiveBack(error_);
  EndStandardStream(StandardStream::kOutput);
  EndStandardStream(StandardStream::kError);
}

void ConsoleCharacterStreams::Take(Replaced& replaced) {
  if (TakesCharacters(replaced.which)) {
    replaced.buffer.emplace(replaced.which);
    // The stream now points into this object, so the old buffer is remembered for GiveBack. Where
    // nothing was replaced, the optional stays empty and GiveBack does nothing.
    replaced.before = replaced.stream.rdbuf(&*replaced.buffer);
  }
}

void ConsoleCharacterStreams::GiveBack(Replaced& replaced) {
  if (replaced.buffer) {
    replaced.stream.flush();
    replaced.stream.rdbuf(replaced.before);
  }
}

StandardInputBuffer::int_type StandardInputBuffer::underflow() {
  const std::size_t got = ReadStandardInput(buffer_.data(), buffer_.size());
  if (got == 0) {
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return traits_type::to_int_type(buffer_[0]);
}

FlushBeforeWaitInput::FlushBeforeWaitInput(std::streambuf& input, std::ostream& output,
                                           std::function<bool()> inputReady,
                                           std::function<void()> beforeWait)
    : input_(input),
      output_(output),
      inputReady_(std::move(inputReady)),
      beforeWait_(std::move(beforeWait)) {
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

FlushBeforeWaitInput::int_type FlushBeforeWaitInput::underflow() {
  if (input_.in_avail() <= 0 && !inputReady_()) {
    if (beforeWait_) {
      beforeWait_();
    }
    output_.flush();
  }
  // This is the one read here that may wait, which is why the flush comes before it.
  const int_type first = input_.sbumpc();
  if (traits_type::eq_int_type(first, traits_type::eof())) {
    return traits_type::eof();
  }
  buffer_[0] = traits_type::to_char_type(first);
  // The rest of what the read above brought in, without asking the input for more.
  std::streamsize held = 1;
  const auto room = static_cast<std::streamsize>(buffer_.size());
  for (std::streamsize ready = input_.in_avail(); ready > 0 && held < room;
       ready = input_.in_avail()) {
    // Asking for no more than is ready keeps this from waiting, and the room left caps it: with 1
    // held and 10000 ready, 8191 are taken.
    const std::streamsize got = input_.sgetn(buffer_.data() + held, std::min(ready, room - held));
    if (got <= 0) {
      break;
    }
    held += got;
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + held);
  return traits_type::to_int_type(buffer_[0]);
}

std::streamsize FlushBeforeWaitInput::showmanyc() {
  return input_.in_avail();
}
