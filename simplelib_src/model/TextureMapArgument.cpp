#include "model/TextureMapArgument.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* const blanks = " \t\r\v\f";

// The options a map line may carry and how many words follow each. Options of numbers
// take one to three: the second and third are read only when they are numbers.
struct MapOption {
    const char* name;
    int nbWords;
    bool numbers;
};

const MapOption mapOptions[] = {
    {"-s", 3, true},       {"-o", 3, true},           {"-t", 3, true},        {"-mm", 2, false},
    {"-blendu", 1, false}, {"-blendv", 1, false},     {"-bm", 1, false},      {"-boost", 1, false},
    {"-cc", 1, false},     {"-clamp", 1, false},      {"-imfchan", 1, false}, {"-texres", 1, false},
    {"-type", 1, false},   {"-colorspace", 1, false},
};

const MapOption* findOption(const std::string& word)
{
    for (const MapOption& option : mapOptions)
        if (word == option.name)
            return &option;
    return nullptr;
}

// The word starting at or after pos (blanks skipped); pos moves past it. Empty at the end.
std::string nextWord(const std::string& text, size_t& pos)
{
    size_t begin = text.find_first_not_of(blanks, pos);
    if (begin == std::string::npos) {
        pos = text.size();
        return "";
    }
    size_t end = text.find_first_of(blanks, begin);
    if (end == std::string::npos)
        end = text.size();
    pos = end;
    return text.substr(begin, end - begin);
}

bool readNumber(const std::string& word, float& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return *end == '\0';
}

}  // namespace

TextureMapArgument::TextureMapArgument(const std::string& text)
{
    size_t pos = 0;
    while (true) {
        size_t wordStart = text.find_first_not_of(blanks, pos);
        if (wordStart == std::string::npos)
            return;  // options only
        size_t afterWord = wordStart;
        const MapOption* option = findOption(nextWord(text, afterWord));
        if (option == nullptr) {
            size_t end = text.find_last_not_of(blanks);
            fileName = text.substr(wordStart, end + 1 - wordStart);
            return;
        }
        pos = afterWord;
        // Only the scale and the offset are kept; "-t" (turbulence) is read and dropped.
        Float3 dropped;
        Float3& target = std::strcmp(option->name, "-s") == 0   ? scale
                         : std::strcmp(option->name, "-o") == 0 ? offset
                                                                : dropped;
        for (int i = 0; i < option->nbWords; i++) {
            size_t next = pos;
            std::string word = nextWord(text, next);
            float value = 0.f;
            const bool isNumber = readNumber(word, value);
            if (option->numbers && i > 0 && !isNumber)
                break;  // the optional second and third numbers are absent
            pos = next;
            if (option->numbers && isNumber)
                target[i] = value;
        }
    }
}
