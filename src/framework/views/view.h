// TView: the base of everything on the screen. A view has bounds in its owner's coordinates,
// state and option flags, a palette, and takes part in event dispatch and drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/base/event.h"
#include "framework/base/geometry.h"
#include "framework/views/commands.h"
#include "framework/views/commandset.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/palette.h"

namespace fw {

class TGroup;
class TProgram;

// State flags (TView::State).
enum : uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004, // block cursor
    sfShadow = 0x0008,
    sfActive = 0x0010,
    sfSelected = 0x0020,
    sfFocused = 0x0040,
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfDefault = 0x0400,
    sfExposed = 0x0800,
};

// Option flags (TView::Options).
enum : uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,
    ofFirstClick = 0x0004,
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,
    ofPostProcess = 0x0020,
    ofBuffered = 0x0040,
    ofTileable = 0x0080,
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = 0x0300,
    ofValidate = 0x0400,
};

// Grow flags (TView::GrowMode): which edges follow the owner when it changes size.
enum : uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10, // keep the proportions (windows on a desktop of a new size)
};

// Drag flags (TView::DragMode and the mode of DragView).
enum : uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // ---- geometry
    TRect GetBounds() const;
    TRect GetExtent() const;   // (0, 0, Size.X, Size.Y)
    TRect GetClipRect() const; // the part not clipped by the owners, local coordinates
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    // New bounds after the owner's size changed by delta (grow mode).
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    void Locate(TRect bounds); // bounds clamped to SizeLimits, then ChangeBounds
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;
    bool MouseInView(TPoint mouse) const;          // mouse in screen coordinates
    bool ContainsMouse(const TEvent& event) const; // visible and under the pointer

    // ---- drawing
    virtual void Draw();
    void DrawView();      // asks for the screen to be redrawn before the next wait
    bool Exposed() const; // visible together with all owners
    virtual const TPalette& GetPalette() const;
    uint8_t MapColor(uint8_t color) const;
    // Two colour indexes (low byte, high byte) mapped to two attributes.
    uint16_t GetColor(uint16_t color) const;
    void WriteBuf(int x, int y, int w, int h, const TCell* buf);
    void WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf);  // a w x h block
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf); // same row h times
    void WriteStr(int x, int y, std::string_view str, uint8_t color);
    void WriteChar(int x, int y, uint8_t ch, uint8_t color, int count);

    // ---- cursor
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();

    // ---- state and focus
    virtual void SetState(uint16_t state, bool enable);
    bool GetState(uint16_t state) const { return (State & state) == state; }
    void Select();
    bool Focus();
    void Show();
    void Hide();
    void MakeFirst(); // to the front of the owner
    // Just in front of target (null: the front-most); a selectable view's owner then selects
    // its front-most selectable view.
    void PutInFrontOf(TView* target);
    TView* TopView(); // the innermost modal view, or the top of the chain

    // ---- events
    virtual void HandleEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    bool EventAvail();
    void ClearEvent(TEvent& event); // marks it handled (InfoPtr = this)
    void KeyEvent(TEvent& event);   // waits for the next key press
    // Waits for the next mouse event of the mask (evMouseUp always ends the tracking);
    // returns false when it was the release or another event.
    bool MouseEvent(TEvent& event, uint16_t mask);

    // ---- modal execution
    virtual uint16_t Execute();
    virtual void EndModal(uint16_t command);
    virtual bool Valid(uint16_t command);

    // ---- data
    virtual size_t DataSize();
    virtual void GetData(void* rec);
    virtual void SetData(const void* rec);
    virtual uint16_t GetHelpCtx();
    // Whether typed characters are the view's text when it has the focus, so that a character
    // which may also be 8-bit meta Alt is taken as the character (see ReadMetaKey).
    virtual bool TakesText() const { return false; }
    // The view as a group, or nullptr: the walks along the current views ask it on every
    // event, where a dynamic_cast would cost more than the rest of the walk.
    virtual TGroup* AsGroup() { return nullptr; }
    // The view as a program, or nullptr.
    virtual TProgram* AsProgram() const { return nullptr; }
    // The program at the top of the owner chain; null while the view is in none (not yet
    // inserted, or in a group that is not).
    TProgram* Program() const;

    // ---- moving and sizing by mouse (from the pressing event) or keyboard
    void DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // ---- commands of the program the view is in (one set for the whole program). A view in
    // no program sees every command enabled and changes nothing; when it joins one it is told
    // the set changed (cmCommandSetChanged).
    bool CommandEnabled(uint16_t command) const;
    void EnableCommand(uint16_t command);
    void EnableCommands(const TCommandSet& commands);
    void DisableCommand(uint16_t command);
    void DisableCommands(const TCommandSet& commands);
    void GetCommands(TCommandSet& commands) const;
    void SetCommands(const TCommandSet& commands);
    // Every command but the window commands (cmZoom, cmClose, cmResize, cmNext, cmPrev).
    static TCommandSet InitialCommands();

    TGroup* Owner = nullptr;
    TPoint Origin; // in the owner's coordinates
    TPoint Size;
    TPoint Cursor;
    uint8_t GrowMode = 0;
    uint8_t DragMode = dmLimitLoY;
    uint16_t HelpCtx = hcNoContext;
    uint16_t State = sfVisible;
    uint16_t Options = 0;
    uint16_t EventMask = evMouseDown | evKeyDown | evCommand;

    // The attribute of the cells under a shadow (its size is the program's: it follows the
    // screen mode).
    static constexpr uint8_t ShadowAttr = 0x08;
};

// Sends an event to receiver; returns the view that handled it (null when none did).
TView* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);

} // namespace fw
