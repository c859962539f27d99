#pragma once
// Keyboard key codes by key position, as the game numbers its 256 key
// counters (the PC keyboard's set-1 scan codes; keys of the extended block
// have bit 7 set). Only the keys the game, its key tapes and tools name are
// listed; the keyboard reader maps every other key to nothing.

#include <cstdint>
#include <string_view>

namespace host::key {

constexpr uint8_t Escape = 0x01;
constexpr uint8_t Digit1 = 0x02;  // 1 .. 9 are 0x02 .. 0x0A, 0 is 0x0B
constexpr uint8_t Digit0 = 0x0B;
constexpr uint8_t Backspace = 0x0E;
constexpr uint8_t Tab = 0x0F;
constexpr uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16,
                  I = 0x17, O = 0x18, P = 0x19;
constexpr uint8_t Return = 0x1C;
constexpr uint8_t LeftControl = 0x1D;
constexpr uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24,
                  K = 0x25, L = 0x26;
constexpr uint8_t LeftShift = 0x2A;
constexpr uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
constexpr uint8_t RightShift = 0x36;
constexpr uint8_t LeftAlt = 0x38;
constexpr uint8_t Space = 0x39;
constexpr uint8_t F1 = 0x3B;  // F1 .. F10 are 0x3B .. 0x44
constexpr uint8_t F10 = 0x44;
constexpr uint8_t F11 = 0x57, F12 = 0x58;
constexpr uint8_t KeypadEnter = 0x9C;
constexpr uint8_t RightControl = 0x9D;
constexpr uint8_t RightAlt = 0xB8;
constexpr uint8_t Home = 0xC7;
constexpr uint8_t Up = 0xC8;
constexpr uint8_t PageUp = 0xC9;
constexpr uint8_t Left = 0xCB;
constexpr uint8_t Right = 0xCD;
constexpr uint8_t End = 0xCF;
constexpr uint8_t Down = 0xD0;
constexpr uint8_t PageDown = 0xD1;
constexpr uint8_t Insert = 0xD2;
constexpr uint8_t Delete = 0xD3;

// The code of a key by its name as tapes write it ("Z", "Escape", "Left",
// "F1", "1"), matched without regard to case; 0 for an unknown name.
uint8_t CodeFromName(std::string_view name);
// The name of a listed code, or "" for any other.
std::string_view NameFromCode(uint8_t code);

}  // namespace host::key
