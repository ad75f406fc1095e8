/*
 * Translates Qt key codes into virtual-key codes and keeps one table of key states, indexed by
 * virtual key, which SetKeyDown writes and GetKeyState reads. Translation tries the keypad first,
 * then the ranges where both numberings run in step, then a table of single keys, and gives 0 when
 * nothing matches. SetKeyDown ignores 0, so a translated code can be handed on untested. The table
 * has no lock.
 */
#include "keyboard.h"

#include <QtCore/qnamespace.h>

#include <array>

namespace {

struct KeyState {
    bool down = false;
    bool toggled = false;
};

std::array<KeyState, 256>& KeyStates()
{
    static std::array<KeyState, 256> states;
    return states;
}

struct KeyPair {
    int qtKey;
    UINT vk;
};

// Qt names the character typed, a virtual key the key pressed, so shifted pairs share a code:
// Key_Semicolon and Key_Colon both give VK_OEM_1. The first match wins.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Kana_Shift, VK_KANA},
    {Qt::Key_Katakana, VK_KANA},    {Qt::Key_Hiragana_Katakana, VK_KANA}, {Qt::Key_Kanji, VK_KANJI},
    {Qt::Key_Zenkaku_Hankaku, VK_KANJI}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Henkan, VK_CONVERT},
    {Qt::Key_Muhenkan, VK_NONCONVERT}, {Qt::Key_Space, VK_SPACE},  {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},        {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},       {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Equal, VK_OEM_PLUS},  {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},   {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},   {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},        {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
};

constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Enter, VK_RETURN},
};

bool IsLockKey(UINT vk) { return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

} // namespace

UINT VirtualKeyFromQtKey(int qtKey, bool keypad)
{
    // Keypad digits become 0x60 plus the digit, so Key_5 gives 0x65. A keypad key not found here
    // falls through to the general lookups: Key_Home still gives VK_HOME.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0);
        for (const KeyPair& pair : kKeypadKeys)
            if (pair.qtKey == qtKey)
                return pair.vk;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<UINT>(qtKey);
    // Both numberings are consecutive here: Key_F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const KeyPair& pair : kKeys)
        if (pair.qtKey == qtKey)
            return pair.vk;
    return 0;
}

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey <= 0 || nVirtKey > 0xFF)
        return 0;
    const KeyState& state = KeyStates()[static_cast<size_t>(nVirtKey)];
    // Down sets the sign bit of the 16-bit result, which makes it negative; a lock key both held
    // and toggled gives 0x8001.
    return static_cast<SHORT>((state.down ? 0x8000 : 0) | (state.toggled ? 1 : 0));
}

void SetKeyDown(UINT nVirtKey, bool down)
{
    if (nVirtKey == 0 || nVirtKey > 0xFF)
        return;
    KeyState& state = KeyStates()[nVirtKey];
    // Auto-repeat reports further presses of a held key, so only the change from up to down flips
    // the toggle. The old state.down is needed for that, hence its update comes last.
    if (down && !state.down && IsLockKey(nVirtKey))
        state.toggled = !state.toggled;
    state.down = down;
}
