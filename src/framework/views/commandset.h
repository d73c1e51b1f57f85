// A set of commands 0..255; commands outside that range are always enabled.
#pragma once

#include <bitset>
#include <cstdint>

namespace fw {

// Keeps one bit per command, so enabling, disabling and combining sets are plain bit operations,
// and a default-constructed set holds nothing. The single-command methods guard the index, because
// std::bitset throws std::out_of_range past its end. The compound operators forward to the
// EnableCmd and DisableCmd overloads, while & and | build a new set.
class TCommandSet {
  public:
    static constexpr int MaxCommand = 255;

    TCommandSet() = default;
    // A set holding every command (the application's start-up state).
    static TCommandSet All() {
        TCommandSet s;
        s.Bits.set();
        return s;
    }

    // The range test comes first, so Has(800) is true without touching Bits, even on an empty set.
    bool Has(uint16_t cmd) const { return cmd > MaxCommand || Bits.test(cmd); }
    void EnableCmd(uint16_t cmd) {
        if (cmd <= MaxCommand) Bits.set(cmd);
    }
    void DisableCmd(uint16_t cmd) {
        // A command above 255 is ignored, which keeps it enabled whatever is disabled.
        if (cmd <= MaxCommand) Bits.reset(cmd);
    }
    void EnableCmd(const TCommandSet& s) { Bits |= s.Bits; }
    void DisableCmd(const TCommandSet& s) { Bits &= ~s.Bits; }
    bool IsEmpty() const { return Bits.none(); }

    TCommandSet& operator+=(uint16_t cmd) {
        EnableCmd(cmd);
        return *this;
    }
    TCommandSet& operator-=(uint16_t cmd) {
        DisableCmd(cmd);
        return *this;
    }
    TCommandSet& operator+=(const TCommandSet& s) {
        EnableCmd(s);
        return *this;
    }
    TCommandSet& operator-=(const TCommandSet& s) {
        DisableCmd(s);
        return *this;
    }
    friend TCommandSet operator&(const TCommandSet& a, const TCommandSet& b) {
        TCommandSet r;
        r.Bits = a.Bits & b.Bits;
        return r;
    }
    friend TCommandSet operator|(const TCommandSet& a, const TCommandSet& b) {
        TCommandSet r;
        r.Bits = a.Bits | b.Bits;
        return r;
    }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

  private:
    std::bitset<MaxCommand + 1> Bits;
};

} // namespace fw
