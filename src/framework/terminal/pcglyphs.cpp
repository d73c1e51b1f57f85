#include "framework/terminal/pcglyphs.h"

namespace {

// Stand-ins for 0x00..0x1F, 0x7F and 0x80..0xFF: lines as + - | =, blocks as #, letters
// without their accents.
constexpr char LowFallback[33] = " oo*****#o#mfdd*><|!PS_|^v><L-^v";
constexpr char HighFallback[129] = "CueaaaaceeeiiiAA"
                                   "EaAooouuyOUcLYPf"
                                   "aiounNao?--//!<>"
                                   ".:#|++++++|+++++"
                                   "++++-++++++++=++"
                                   "+++++++++++#####"
                                   "aBGpSsutFOOd8fen"
                                   "=+><()/~o..vn2# ";

} // namespace

char PcAsciiFallback(uint8_t ch) {
    if (ch < 0x20) return LowFallback[ch];
    if (ch == 0x7F) return '^';
    if (ch < 0x80) return static_cast<char>(ch);
    return HighFallback[ch - 0x80];
}
