#pragma once
// A small 6502 for tests of the C64 programs the program writes: 64 KB of flat memory (the I/O
// registers at $D000 are plain memory here, so a test reads what a program stored in them), the
// registers, and the instructions those programs use, taken from the 6502's documented behaviour.
// An instruction outside that set stops the run with a failure, and so does a run that takes
// more steps than its limit, so no test can hang.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TMos6502 {
 public:
  std::array<uint8_t, 0x10000> Memory{};
  uint16_t PC = 0;
  uint8_t A = 0, X = 0, Y = 0, SP = 0xFF;
  bool Zero = false, Negative = false, Carry = false;
  std::string Failure;  // why the last run stopped short; empty after a clean RTS

  // A PRG file: its first two bytes are the load address.
  void LoadPrg(const std::vector<uint8_t>& prg) {
    const int at = prg[0] | prg[1] << 8;
    for (size_t i = 2; i < prg.size() && at + i - 2 < Memory.size(); ++i)
      Memory[at + i - 2] = prg[i];
  }

  // Calls the routine at `address` as BASIC's SYS does and runs it until it returns; false
  // (with Failure set) for an unknown instruction or more than `limit` steps.
  bool Call(uint16_t address, int limit = 1000000) {
    Push(0xFF);  // the return address $FFFF - 1 + 1 marks the end of the run
    Push(0xFE);
    PC = address;
    for (int step = 0; step < limit; ++step) {
      if (PC == 0xFFFF) return true;
      if (!Step()) return false;
    }
    Failure = "no return after " + std::to_string(limit) + " steps";
    return false;
  }

 private:
  uint8_t Next() { return Memory[PC++]; }
  uint16_t NextWord() {
    const uint8_t low = Next();
    return uint16_t(low | Next() << 8);
  }
  void Push(uint8_t v) { Memory[0x100 + SP--] = v; }
  uint8_t Pull() { return Memory[0x100 + ++SP]; }
  uint8_t Flags(uint8_t v) {
    Zero = v == 0;
    Negative = v & 0x80;
    return v;
  }
  void Branch(bool taken) {
    const auto offset = int8_t(Next());
    if (taken) PC = uint16_t(PC + offset);
  }

  bool Step() {
    const uint16_t at = PC;
    switch (const uint8_t op = Next()) {
      case 0xA9: A = Flags(Next()); break;                             // LDA #
      case 0xAD: A = Flags(Memory[NextWord()]); break;                 // LDA abs
      case 0xB9: A = Flags(Memory[uint16_t(NextWord() + Y)]); break;   // LDA abs,Y
      case 0xBD: A = Flags(Memory[uint16_t(NextWord() + X)]); break;   // LDA abs,X
      case 0xA0: Y = Flags(Next()); break;                             // LDY #
      case 0xAC: Y = Flags(Memory[NextWord()]); break;                 // LDY abs
      case 0xA2: X = Flags(Next()); break;                             // LDX #
      case 0x8D: Memory[NextWord()] = A; break;                        // STA abs
      case 0x99: Memory[uint16_t(NextWord() + Y)] = A; break;          // STA abs,Y
      case 0x9D: Memory[uint16_t(NextWord() + X)] = A; break;          // STA abs,X
      case 0x29: A = Flags(A & Next()); break;                         // AND #
      case 0x09: A = Flags(A | Next()); break;                         // ORA #
      case 0xC8: Y = Flags(uint8_t(Y + 1)); break;                     // INY
      case 0xE8: X = Flags(uint8_t(X + 1)); break;                     // INX
      case 0xCA: X = Flags(uint8_t(X - 1)); break;                     // DEX
      case 0xD0: Branch(!Zero); break;                                 // BNE
      case 0xF0: Branch(Zero); break;                                  // BEQ
      case 0x10: Branch(!Negative); break;                             // BPL
      case 0x60: {                                                     // RTS
        const uint8_t low = Pull();
        PC = uint16_t((low | Pull() << 8) + 1);
        break;
      }
      default:
        Failure = "unknown instruction $" + Hex(op) + " at $" + Hex(at >> 8) + Hex(at & 0xFF);
        return false;
    }
    return true;
  }
  static std::string Hex(int v) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(v >> 4) & 15], digits[v & 15]};
  }
};
