/*
 * Builds the parsers' fixed word list and the index that turns a word into its code, where words
 * of one character go into a table by byte and the others into two parallel lists.
 */
#include "lexer/terminal.h"

namespace lexer {

void appendWords(std::vector<std::string>& words) {
    for (const terminalRow& t : terminals)
        if (isWord(t.code))
            words.emplace_back(t.word);
}

wordLookup::wordLookup(const std::vector<std::string>& words)
    : wordLookup(words, [&] {
          // Codes follow list positions, as in terminalCode: word 2, the star, gets 2 + 3 = 5.
          std::vector<std::int32_t> codes(words.size());
          for (std::size_t i = 0; i < words.size(); ++i)
              codes[i] = static_cast<std::int32_t>(i) + firstWordCode;
          return codes;
      }()) {}

wordLookup::wordLookup(const std::vector<std::string>& words,
                       const std::vector<std::int32_t>& codes)
    : wordLookup() {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::int32_t wordCode = codes[i];
        const std::string& word = words[i];
        if (word.size() != 1) {
            others.push_back(word);
            otherCodes.push_back(wordCode);
        } else if (oneChar[static_cast<unsigned char>(word[0])] == noWord) {
            // The first of two equal words keeps its code.
            oneChar[static_cast<unsigned char>(word[0])] = wordCode;
        }
    }
}

}  // namespace lexer
