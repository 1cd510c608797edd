#include "ipa.h"

#include "qStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo::english;

namespace {

struct Case
{
    QString in;
    QString out;
};

// Transcriptions as the FVDP database writes them.
TEST(ModernFvdpPhonetic, OldSymbolsBecomeTodaysIpa)
{
    const Case cases[] = {
        {u"haus"_s, u"haʊs"_s},
        {u"'bju:təful"_s, u"ˈbjuːtəfʊl"_s},
        {u"'haus,eidʤənt"_s, u"ˈhaʊsˌeɪdʒənt"_s},
        {u"'dʤʌdʤ"_s, u"ˈdʒʌdʒ"_s},
        {u"tʃə:tʃ"_s, u"tʃɜːtʃ"_s},
        {u"'pleiə"_s, u"ˈpleɪə"_s},
        {u"'gʌvnmənt"_s, u"ˈɡʌvnmənt"_s},
        {u"'iɳgliʃ"_s, u"ˈɪŋɡlɪʃ"_s},
        {u"bæɳk"_s, u"bæŋk"_s},
        {u"'wɔ:tə"_s, u"ˈwɔːtə"_s},
        {u"ɑ:t"_s, u"ɑːt"_s},
        {u"'kʌmfəteibl"_s, u"ˈkʌmfəteɪbl"_s},
        {u"'hʌni,mu:n"_s, u"ˈhʌnɪˌmuːn"_s},
        {u",ɑ:lə'moud"_s, u"ˌɑːləˈməʊd"_s},
        {u"'bɔi"_s, u"ˈbɔɪ"_s},
        {u"'aiə"_s, u"ˈaɪə"_s},
        {u"ʃuə"_s, u"ʃʊə"_s},
        {u"'ʧiə"_s, u"ˈtʃɪə"_s},
        // One variant: the British one FVDP gives first.
        {u"'aiðə,(Mỹ)'i:ðə"_s, u"ˈaɪðə"_s},
        {u"lef'tenənsi, (Mỹ) lju:'tenənsi"_s, u"lefˈtenənsɪ"_s},
        {u"ei, ə"_s, u"eɪ"_s},
        // The nasal vowel of French loans came out as "Ỵ".
        {u"'kɑ:t'blỴ:nʃ"_s, u"ˈkɑːtˈblɑ̃ːnʃ"_s},
        // English spellings in the phonetic field are no transcription.
        {u"acre"_s, QString()},
        {u"choir-boy"_s, QString()},
        {u"crusty 'krʌsti"_s, QString()},
        {u""_s, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModernFvdpPhonetic(c.in), c.out) << c.in.toStdString();
}

// espeak-ng (en-gb) puts the stress mark before the vowel.
TEST(DictionaryIpa, StressMarksMoveToTheSyllableStart)
{
    const Case cases[] = {
        {u"bjˈuːtifəl"_s, u"ˈbjuːtifəl"_s}, {u"ɛkstɹˈiːm"_s, u"ɛkˈstriːm"_s},
        {u"ɐɹˈaʊnd"_s, u"əˈraʊnd"_s},       {u"ˈɪntɹɛstɪŋ"_s, u"ˈɪntrɛstɪŋ"_s},
        {u"tʃˈɜːtʃ"_s, u"ˈtʃɜːtʃ"_s},       {u"hˈaʊs"_s, u"ˈhaʊs"_s},
        {u"ɪŋɡlˈænd"_s, u"ɪŋˈɡlænd"_s},     {u"kˌɒmpɪtˈɪʃən"_s, u"ˌkɒmpɪˈtɪʃən"_s},
        {u"tˈeɪk ˈɒf"_s, u"ˈteɪk ˈɒf"_s},   {u"ˈaʊə"_s, u"ˈaʊə"_s},
        {u" wˈɔːtə "_s, u"ˈwɔːtə"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DictionaryIpa(c.in), c.out) << c.in.toStdString();
}

} // namespace
