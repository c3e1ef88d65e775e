// How many lines of a text the natural voice is given the same labels for as `yomi6 --labels`
// writes: each line (UTF-8) is labelled as the voice labels a sentence it says (the automatic
// reading's words with the accent dictionary's) and as `--labels` does (the text's own
// analysis), with every own accent rule. Prints each line where they differ, then the count.
//   build/bench/voice_labels_agreement FILE
#include "analysis/analyzer_loader.h"
#include "analysis/mecab_analyzer.h"
#include "labels/labeler.h"
#include "natural_voice/sentence_labels.h"
#include "text/cp932_codec.h"
#include "text/utf8_codec.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace yomi6;
    if (argc != 2) {
        std::cerr << "usage: voice_labels_agreement FILE\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string error;
    const std::unique_ptr<Analyzer> accents =
        OpenMecabAnalyzer("/var/lib/mecab/dic/open-jtalk/naist-jdic", error);
    labels::AccentRules rules;
    if (accents == nullptr || !labels::AccentRules::Parse("all", rules, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    AnalyzerLoader reader;
    const natural_voice::ReadingSources reading{nullptr, reader, nullptr};
    labels::Labeler labeler(*accents, rules);
    int lines = 0;
    int equal = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            continue;
        }
        ++lines;
        const std::string sjis =
            EncodeCp932(DecodeUtf8(line), EncodeOptions{LineEnd::Lf, OnUnencodable::Replace}).bytes;
        natural_voice::SentenceLabels voice;
        std::vector<std::string> written;
        if (natural_voice::LabelPiece(sjis, {0, sjis.size()}, reading, *accents, rules, voice) &&
            labeler.Labels(line, written) && voice.labels == written) {
            ++equal;
        } else {
            std::cout << "differs: " << line << "\n";
        }
    }
    std::cout << "lines " << lines << ", the voice's labels equal --labels' on " << equal << "\n";
    return 0;
}
