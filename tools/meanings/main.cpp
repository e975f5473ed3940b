// meaninggen: writes data/meanings.txt, a short definition of each word of
// the word table, from WordNet 3.0 (Debian's wordnet-base) and, for the
// words WordNet leaves out (it holds nouns, verbs, adjectives and adverbs
// only), from extra-meanings.txt beside this file.
//
//   meaninggen --words data/words.txt --out data/meanings.txt [--wordnet DIR] [--extra FILE]
//
// A word that is a WordNet lemma takes the first gloss of its most tagged
// part of speech, cut at its first ';' (the examples follow) and to
// kMaxDefinition characters. Another word that WordNet's morphology (its
// exception lists, then its suffix rules) takes back to a lemma refers to
// that lemma's entry. The same inputs always give the same file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/words/MeaningTable.h"
#include "game/words/WordTable.h"

namespace {

constexpr std::size_t kMaxDefinition = 60;
constexpr const char* kParts[] = {"noun", "verb", "adj", "adv"};

struct Options {
    std::filesystem::path words, out;
    std::filesystem::path wordnet = "/usr/share/wordnet";
    std::filesystem::path extra = std::filesystem::path(WORDGAME_SOURCE_DIR) / "tools" / "meanings" / "extra-meanings.txt";
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

// A lemma's first synset in one part of speech and how many of its senses
// are tagged in the concordance (how much it is used).
struct Sense {
    int part = 0;
    int tagged = 0;
    long offset = 0;
};

class WordNet {
public:
    explicit WordNet(const std::filesystem::path& dir) {
        for (int part = 0; part < 4; ++part) {
            data_[part] = ReadAll(dir / (std::string("data.") + kParts[part]));
            std::istringstream index(ReadAll(dir / (std::string("index.") + kParts[part])));
            for (std::string line; std::getline(index, line);) {
                if (line.empty() || line[0] == ' ') continue;  // the licence text at the top
                const auto f = Fields(line);
                const std::size_t pointers = std::stoul(f.at(3));
                const std::size_t tagged = 4 + pointers + 1;
                Sense s{part, std::stoi(f.at(tagged)), std::stol(f.at(tagged + 1))};
                senses_[f[0]].push_back(s);
            }
            std::istringstream exceptions(ReadAll(dir / (std::string(kParts[part]) + ".exc")));
            for (std::string line; std::getline(exceptions, line);) {
                const auto f = Fields(line);
                for (std::size_t k = 1; k < f.size(); ++k) exceptions_[f[0]].push_back({part, f[k]});
            }
        }
    }

    bool IsLemma(const std::string& w, int part = -1) const {
        const auto it = senses_.find(w);
        if (it == senses_.end()) return false;
        for (const Sense& s : it->second)
            if (part < 0 || s.part == part) return true;
        return false;
    }

    // The first gloss of the lemma's most tagged part of speech (noun, verb,
    // adjective, adverb on a tie), cut short.
    std::optional<std::string> Gloss(const std::string& w) const {
        const auto it = senses_.find(w);
        if (it == senses_.end()) return std::nullopt;
        const Sense* best = nullptr;
        for (const Sense& s : it->second)
            if (!best || s.tagged > best->tagged) best = &s;
        const std::string& data = data_[best->part];
        const std::size_t lineEnd = data.find('\n', static_cast<std::size_t>(best->offset));
        const std::string line = data.substr(static_cast<std::size_t>(best->offset), lineEnd - best->offset);
        const std::size_t bar = line.find(" | ");
        if (bar == std::string::npos) return std::nullopt;
        std::string gloss = line.substr(bar + 3);
        // The definition ends at the first ';' outside parentheses.
        int depth = 0;
        for (std::size_t k = 0; k < gloss.size(); ++k) {
            if (gloss[k] == '(') ++depth;
            if (gloss[k] == ')') --depth;
            if (gloss[k] == ';' && depth <= 0) {
                gloss.resize(k);
                break;
            }
        }
        while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == '\n')) gloss.pop_back();
        if (gloss.empty() || gloss[0] == '"') return std::nullopt;
        return Shorten(gloss);
    }

    // The lemma a form goes back to: WordNet's exceptions (ran: run), then
    // its suffix rules, noun, verb, adjective in turn.
    std::optional<std::string> BaseOf(const std::string& w) const {
        if (const auto it = exceptions_.find(w); it != exceptions_.end()) {
            for (const auto& [part, base] : it->second)
                if (IsLemma(base, part)) return base;
        }
        static const std::vector<std::pair<std::string, std::string>> kRules[3] = {
            {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"men", "man"},
             {"ies", "y"}},
            {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"}, {"ing", ""}},
            {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}},
        };
        for (int part = 0; part < 3; ++part) {
            for (const auto& [suffix, ending] : kRules[part]) {
                if (w.size() <= suffix.size() || !w.ends_with(suffix)) continue;
                const std::string base = w.substr(0, w.size() - suffix.size()) + ending;
                if (IsLemma(base, part)) return base;
            }
        }
        return std::nullopt;
    }

    static std::string Shorten(std::string text) {
        if (text.size() <= kMaxDefinition) return text;
        std::size_t cut = text.rfind(' ', kMaxDefinition - 3);
        if (cut == std::string::npos || cut == 0) cut = kMaxDefinition - 3;
        while (cut > 0 && (text[cut - 1] == ',' || text[cut - 1] == ' ')) --cut;
        return text.substr(0, cut) + "...";
    }

private:
    std::string data_[4];
    std::map<std::string, std::vector<Sense>> senses_;
    std::map<std::string, std::vector<std::pair<int, std::string>>> exceptions_;
};

std::map<std::string, std::string> ReadExtra(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    std::istringstream in(ReadAll(file));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error(file.string() + ": a line without a tab: " + line);
        out[line.substr(0, tab)] = WordNet::Shorten(line.substr(tab + 1));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--words") opt.words = argv[i + 1];
        else if (arg == "--out") opt.out = argv[i + 1];
        else if (arg == "--wordnet") opt.wordnet = argv[i + 1];
        else if (arg == "--extra") opt.extra = argv[i + 1];
        else opt.out.clear(), i = argc;
    }
    if (opt.words.empty() || opt.out.empty() || argc % 2 == 0) {
        std::cerr << "usage: meaninggen --words FILE --out FILE [--wordnet DIR] [--extra FILE]\n";
        return 2;
    }
    try {
        std::string error;
        const auto dict = words::ReadWordTable(ReadAll(opt.words), error);
        if (!dict) throw std::runtime_error(opt.words.string() + ": " + error);
        const WordNet wordnet(opt.wordnet);
        const auto extra = ReadExtra(opt.extra);

        words::MeaningTable table;
        std::size_t fromWordNet = 0, forms = 0, fromExtra = 0, none = 0;
        for (const words::DictWord& w : dict->Words()) {
            if (const auto gloss = wordnet.Gloss(w.text)) {
                table.Add(w.text, *gloss);
                ++fromWordNet;
            } else if (const auto it = extra.find(w.text); it != extra.end()) {
                table.Add(w.text, it->second);
                ++fromExtra;
            }
        }
        for (const words::DictWord& w : dict->Words()) {
            if (table.Has(w.text)) continue;
            const auto base = wordnet.BaseOf(w.text);
            if (base && table.Has(*base)) {
                table.AddForm(w.text, *base);
                ++forms;
            } else if (const auto gloss = base ? wordnet.Gloss(*base) : std::nullopt) {
                table.Add(w.text, WordNet::Shorten(words::MeaningTable::FormText(*base, *gloss)));
                ++forms;
            } else {
                ++none;
            }
        }
        std::ofstream out(opt.out, std::ios::binary | std::ios::trunc);
        out << table.Write();
        if (!out) throw std::runtime_error("cannot write " + opt.out.string());
        std::printf("meaninggen: %zu words: %zu from WordNet, %zu forms of another word, %zu from %s, %zu without "
                    "a meaning\n",
                    dict->Words().size(), fromWordNet, forms, fromExtra, opt.extra.filename().string().c_str(), none);
    } catch (const std::exception& e) {
        std::cerr << "meaninggen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
