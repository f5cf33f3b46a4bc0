#include "core/StringUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int intToStringBufferSize(int value)
{
    if (value == 0)
        return 2;
    // Counted on the magnitude as a 64-bit value, so INT_MIN has a magnitude too.
    long long magnitude = std::llabs((long long)value);
    int digits = 0;
    for (; magnitude > 0; magnitude /= 10)
        digits++;
    return digits + 1 + (value < 0 ? 1 : 0);
}

std::string intToString(int value)
{
    std::vector<char> buffer((size_t)intToStringBufferSize(value));
    std::snprintf(buffer.data(), buffer.size(), "%d", value);
    return std::string(buffer.data());
}

std::wstring toWide(const std::string& text)
{
    std::vector<wchar_t> buffer(text.size() + 1);
    size_t converted = std::mbstowcs(buffer.data(), text.c_str(), text.size() + 1);
    if (converted == (size_t)-1) {
        // An invalid multibyte sequence: keep each byte as its own unit.
        for (size_t i = 0; i < text.size(); i++)
            buffer[i] = (unsigned char)text[i];
        buffer[text.size()] = 0;
    }
    return std::wstring(buffer.data());
}

std::string toNarrow(const std::wstring& text)
{
    std::string narrow(text.size(), '\0');
    for (size_t i = 0; i < text.size(); i++)
        narrow[i] = (char)(text[i] & 0xFF);
    return narrow;
}
