#pragma once

#include <stdexcept>

namespace platform {

// Thrown when the platform refuses a value out of its range. The program ends with the message
// "Illegal function call" once the terminal has been given back.
class IllegalFunctionCall : public std::runtime_error {
  public:
    IllegalFunctionCall() : std::runtime_error("Illegal function call") {}
};

// Thrown by endProgram: unwinds the game to the entry point, which gives the terminal back and
// leaves the last screen standing.
class ProgramEnd {};

}  // namespace platform
