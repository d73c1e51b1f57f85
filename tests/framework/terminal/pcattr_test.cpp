#include "framework/terminal/pcattr.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

// Terminal colour numbers.
enum : int16_t { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White, Bright = 8 };

struct Case {
    uint8_t Attr;
    int Colors;
    TTermStyle Style;
};

TEST(PcAttr, MapsColoursForEachKindOfTerminal) {
    const Case cases[] = {
        // 16 colours and more: every colour both ways.
        {0x07, 16, {White, Black, 0}},
        {0x1F, 16, {White + Bright, Blue, 0}},
        {0x71, 16, {Blue, White, 0}},
        {0x4E, 16, {Yellow + Bright, Red, 0}},
        {0x36, 16, {Yellow, Cyan, 0}}, // brown on cyan
        {0x5A, 16, {Green + Bright, Magenta, 0}},
        {0x08, 16, {Black + Bright, Black, 0}}, // the shadow
        {0x9F, 16, {White + Bright, Blue + Bright, 0}},
        {0xF0, 16, {Black, White + Bright, 0}},
        {0xCF, 256, {White + Bright, Red + Bright, 0}},
        // 8 colours: bright foregrounds bold, bright backgrounds the nearest normal one.
        {0x1F, 8, {White, Blue, tsBold}},
        {0x08, 8, {Black, Black, tsBold}},
        {0x9E, 8, {Yellow, Blue, tsBold}},
        {0x70, 8, {Black, White, 0}},
        {0xF7, 8, {Black, White, 0}}, // light gray on white would vanish on light gray
        {0x91, 8, {White, Blue, 0}},  // blue on bright blue likewise
        {0x77, 8, {White, White, 0}}, // meant to be blank
        // A bright colour on its own normal one would show only where bold brightens.
        {0x7F, 8, {Black, White, tsBold}},
        {0x4C, 8, {White, Red, tsBold}},
        {0x08, 8, {Black, Black, tsBold}}, // the shadow stays dark
        // No colours: reverse for dark on light, bold for bright, dim for dark gray.
        {0x07, 0, {-1, -1, 0}},
        {0x70, 0, {-1, -1, tsReverse}},
        {0x0F, 0, {-1, -1, tsBold}},
        {0x7F, 0, {-1, -1, tsBold}}, // white on light gray: bright on the darker
        {0x78, 0, {-1, -1, tsReverse}},
        {0x08, 0, {-1, -1, tsDim}},
        {0x1F, 0, {-1, -1, tsBold}},
        {0x20, 0, {-1, -1, tsReverse}},
        {0x2F, 0, {-1, -1, tsBold}},
        {0x00, 0, {-1, -1, 0}},
        {0x79, 0, {-1, -1, tsReverse | tsBold}},
        {0xF9, 0, {-1, -1, tsReverse | tsBold}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "attr " << std::hex << int(c.Attr) << std::dec << " colors " << c.Colors);
        const TTermStyle got = MapPcAttr(c.Attr, c.Colors);
        EXPECT_EQ(got.Fg, c.Style.Fg);
        EXPECT_EQ(got.Bg, c.Style.Bg);
        EXPECT_EQ(got.Flags, c.Style.Flags);
    }
}

// The application's three palettes must stay readable: text never takes its background's look.
TEST(PcAttr, MonochromeAndBlackAndWhiteAttributesStayApartFromTheirBackground) {
    const uint8_t attrs[] = {0x70, 0x07, 0x0F, 0x7F, 0x78, 0x0F, 0x70};
    for (int colors : {0, 8, 16}) {
        for (uint8_t attr : attrs) {
            SCOPED_TRACE(testing::Message()
                         << "attr " << std::hex << int(attr) << " colors " << std::dec << colors);
            const TTermStyle s = MapPcAttr(attr, colors);
            if (colors == 0)
                EXPECT_EQ(s.Fg, -1);
            else
                EXPECT_NE(s.Fg, s.Bg);
        }
    }
    EXPECT_NE(MapPcAttr(0x70, 0).Flags, MapPcAttr(0x07, 0).Flags);
    EXPECT_NE(MapPcAttr(0x0F, 0).Flags, MapPcAttr(0x07, 0).Flags);
}

// The PC's palette by terminal colour, and the colour of the 256-colour table each is drawn in
// there: light gray is the gray 168 (248), not the cube's 175; brown is 175,95,0 (130).
TEST(PcAttr, ThePcsPaletteAndItsNearestColoursOfThe256) {
    struct PaletteCase {
        int TermColor;
        TRgb Rgb;
        uint8_t Nearest;
    };
    const PaletteCase cases[] = {
        {Black, {0, 0, 0}, 16},
        {Red, {170, 0, 0}, 124},
        {Green, {0, 170, 0}, 34},
        {Yellow, {170, 85, 0}, 130},
        {Blue, {0, 0, 170}, 19},
        {Magenta, {170, 0, 170}, 127},
        {Cyan, {0, 170, 170}, 37},
        {White, {170, 170, 170}, 248},
        {Black + Bright, {85, 85, 85}, 240},
        {Red + Bright, {255, 85, 85}, 203},
        {Green + Bright, {85, 255, 85}, 83},
        {Yellow + Bright, {255, 255, 85}, 227},
        {Blue + Bright, {85, 85, 255}, 63},
        {Magenta + Bright, {255, 85, 255}, 207},
        {Cyan + Bright, {85, 255, 255}, 87},
        {White + Bright, {255, 255, 255}, 231},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.TermColor);
        EXPECT_EQ(PcPaletteRgb(c.TermColor), c.Rgb);
        EXPECT_EQ(Nearest256(c.Rgb), c.Nearest);
    }
    // The table itself: the cube's corners and steps, the grays.
    EXPECT_EQ(Table256Rgb(16), (TRgb{0, 0, 0}));
    EXPECT_EQ(Table256Rgb(130), (TRgb{175, 95, 0}));
    EXPECT_EQ(Table256Rgb(231), (TRgb{255, 255, 255}));
    EXPECT_EQ(Table256Rgb(232), (TRgb{8, 8, 8}));
    EXPECT_EQ(Table256Rgb(255), (TRgb{238, 238, 238}));
}

TEST(PcAttr, TermColorOfReordersRedAndBlue) {
    const int16_t want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(int(pc));
        EXPECT_EQ(TermColorOf(pc), want[pc]);
    }
}

} // namespace
