/*
 * Stands in for the main window: a test sets public fields to choose the answers and reads the
 * recorded lists afterwards. Colour and material setters write to the arrays their getters read,
 * so a palette sees its own change on the next query. Effects and keys are only stored, and the
 * lists grow until a test clears them.
 */
#pragma once
// A palette host for the tests of this folder: answers from plain fields and records every call.

#include <array>
#include <vector>

#include "document/CharsetSettings.h"
#include "shell/palettes/PaletteHost.h"

class TFakePaletteHost : public TPaletteHost {
 public:
  bool Active = true;
  bool Multicolor = false;
  bool C64ColorRule = false;
  bool Ecm = false;
  std::array<uint8_t, 5> SlotColors = {6, 1, 2, 14, 9};  // by document colour slot

  struct TSetCall {
    int Slot;
    uint8_t Color;
  };
  std::vector<TSetCall> SetCalls;
  int ResetUndoMergeCalls = 0;
  std::vector<QChar> Keys;
  std::vector<TEffectRequest> Effects;

  bool HasActiveChild() const override { return Active; }
  bool ActiveMulticolor() const override { return Multicolor; }
  bool ActiveC64ColorRule() const override { return C64ColorRule; }
  bool ActiveEcm() const override { return Ecm; }
  uint8_t GetSlotColor(int colorSlot) const override { return SlotColors[Index(colorSlot)]; }
  void SetSlotColor(int colorSlot, uint8_t paletteIndex) override {
    SetCalls.push_back({colorSlot, paletteIndex});
    SlotColors[Index(colorSlot)] = paletteIndex;
  }
  // Keeps each lookup inside the five entries: kD024Slot goes to 4, and other numbers wrap into
  // 0..3, so 5 would read entry 1. SetCalls keeps the number as it was passed.
  static size_t Index(int colorSlot) { return colorSlot == kD024Slot ? 4 : colorSlot & 3; }
  void ResetUndoMerge() override { ++ResetUndoMergeCalls; }
  bool DispatchKey(QChar key) override {
    Keys.push_back(key);
    return true;
  }
  void RunEffect(const TEffectRequest& request) override { Effects.push_back(request); }

  int Focused = 0;  // -1: no focus
  std::array<uint8_t, 256> Materials{};
  int FocusedCharacter() const override { return Active ? Focused : -1; }
  uint8_t GetMaterial(int character) const override { return Materials[character & 255]; }
  void SetMaterial(int character, uint8_t material) override {
    Materials[character & 255] = material;
  }
};
