/*
 * Turns a broken property into an abort, which a fuzzer reports as a crash, and decodes message
 * text sequence by sequence to judge whether it can be shown.
 */
#pragma once

// Properties the fuzz harnesses check on every result, beyond the sanitizers' own.

#include <cstdio>
#include <cstdlib>
#include <string>

// Unlike assert, this stays active when NDEBUG is defined. The do-while makes it one statement, so
// it can stand as an unbraced loop body.
#define ZARVO_FUZZ_CHECK(condition)                                                  \
    do {                                                                            \
        if (!(condition)) {                                                         \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                           \
        }                                                                           \
    } while (false)

namespace zarvo::fuzz {

// A message text must be valid UTF-8 without control characters: it reaches the screen.
inline bool isDisplayable(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned lead = p[i];
        if (lead < 0x20 || lead == 0x7F)
            return false;
        // Length 0 marks bytes that cannot start a sequence: continuation bytes, C0 and C1, and
        // leads above F4.
        size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > size)
            return false;
        // The mask keeps the lead's payload bits: E2 82 AC starts with 2, then becomes 0x82 and
        // 0x20AC.
        unsigned codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i + k] & 0x3Fu);
        }
        const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // E0 80 AF decodes to 0x2F, below the 0x800 where three-byte forms begin, so it is refused
        // as overlong.
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            || (codePoint >= 0x80 && codePoint <= 0x9F))
            return false;
        i += length;
    }
    return true;
}

} // namespace zarvo::fuzz
