/*
 * Resolves an entity name, already folded to lower case, to its code point through a summed-unit
 * hash over 130 bucket strings. Each bucket string is a run of length-prefixed entries, walked
 * until its terminating zero. Names that HTML has in two letter cases fold to one spelling, so
 * both entries sit in the same bucket, and the caller's flag picks between them.
 */
#include "named_entity_table.h"

// "amp" sums to 97+109+112 = 318, and 318 % 130 = 58, so it lives in bucket 58 as "30038amp":
// length 3, code point 38. The five-unit header limits names to 9 units and code points to 9999.
const char16_t *const NamedEntityTable[kNamedEntityBuckets] = {
    u"60216oslash60248oslash60217ugrave60249ugrave",  // 0
    u"58968lceil50937omega50969omega60221yacute60253yacute",  // 1
    u"50916delta50948delta50206icirc50238icirc68472weierp",  // 2
    u"40185sup1",  // 3
    u"68970lfloor40178sup2",  // 4
    u"60164curren50922kappa50954kappa58212mdash40179sup3",  // 5
    u"59830diams58211ndash",  // 6
    u"68855otimes58969rceil",  // 7
    u"50212ocirc50244ocirc50338oelig50339oelig58482trade",  // 8
    u"50197aring50229aring50931sigma50963sigma",  // 9
    u"50180acute68971rfloor50732tilde",  // 10
    u"68249lsaquo",  // 11
    u"58734infin68201thinsp",  // 12
    u"50161iexcl",  // 13
    u"50920theta50952theta50219ucirc50251ucirc",  // 14
    u"58254oline",  // 15
    u"58260frasl68727lowast",  // 16
    u"59827clubs60191iquest68250rsaquo",  // 17
    u"58629crarr50181micro",  // 18
    u"58222bdquo",  // 19
    u"",  // 20
    u"60177plusmn58243prime58242prime",  // 21
    u"40914beta40946beta",  // 22
    u"",  // 23
    u"",  // 24
    u"",  // 25
    u"50171laquo50215times",  // 26
    u"40710circ",  // 27
    u"49001lang",  // 28
    u"58220ldquo40175macr",  // 29
    u"40182para50163pound48476real",  // 30
    u"",  // 31
    u"58713notin50187raquo",  // 32
    u"48773cong50223szlig50978upsih",  // 33
    u"58776asymp58801equiv49002rang58218sbquo",  // 34
    u"48659darr48595darr40402fnof58221rdquo50222thorn50254thorn",  // 35
    u"40162cent58722minus",  // 36
    u"58707exist40170ordf",  // 37
    u"",  // 38
    u"58709empty48660harr48596harr40921iota40953iota",  // 39
    u"",  // 40
    u"40196auml40228auml48226bull40167sect48838sube",  // 41
    u"",  // 42
    u"48656larr48592larr58853oplus",  // 43
    u"30176deg58216lsquo40186ordm",  // 44
    u"40039apos40203euml40235euml48712isin40160nbsp",  // 45
    u"40918zeta40950zeta",  // 46
    u"38743and48195emsp48719prod",  // 47
    u"38745cap30935chi30967chi48194ensp",  // 48
    u"40207iuml40239iuml48706part48869perp48658rarr48594rarr",  // 49
    u"38736ang48836nsub58217rsquo",  // 50
    u"",  // 51
    u"48901sdot48657uarr48593uarr",  // 52
    u"40169copy48364euro",  // 53
    u"30919eta30951eta",  // 54
    u"40214ouml40246ouml48839supe",  // 55
    u"",  // 56
    u"",  // 57
    u"30038amp30174reg",  // 58
    u"48733prop",  // 59
    u"",  // 60
    u"30208eth30240eth30934phi30966phi40220uuml40252uuml",  // 61
    u"",  // 62
    u"",  // 63
    u"",  // 64
    u"40376yuml40255yuml",  // 65
    u"",  // 66
    u"40034quot48204zwnj",  // 67
    u"38746cup68756there4",  // 68
    u"30929rho30961rho38764sim",  // 69
    u"38834sub30932tau30964tau",  // 70
    u"38747int38206lrm38207rlm",  // 71
    u"30936psi30968psi30165yen",  // 72
    u"",  // 73
    u"28805ge30168uml",  // 74
    u"30982piv",  // 75
    u"",  // 76
    u"30172not",  // 77
    u"",  // 78
    u"28804le",  // 79
    u"30173shy",  // 80
    u"39674loz28800ne38721sum",  // 81
    u"",  // 82
    u"",  // 83
    u"38835sup",  // 84
    u"28715ni",  // 85
    u"",  // 86
    u"20928pi20960pi38205zwj",  // 87
    u"",  // 88
    u"20062gt60923lambda60955lambda",  // 89
    u"",  // 90
    u"",  // 91
    u"60199ccedil60231ccedil",  // 92
    u"",  // 93
    u"20060lt",  // 94
    u"28744or20926xi20958xi",  // 95
    u"20924mu20956mu",  // 96
    u"20925nu20957nu",  // 97
    u"68225dagger68224dagger",  // 98
    u"80977thetasym",  // 99
    u"",  // 100
    u"",  // 101
    u"",  // 102
    u"78501alefsym",  // 103
    u"",  // 104
    u"",  // 105
    u"",  // 106
    u"60193aacute60225aacute60195atilde60227atilde",  // 107
    u"",  // 108
    u"60247divide70927omicron70959omicron",  // 109
    u"60192agrave60224agrave",  // 110
    u"60201eacute60233eacute60962sigmaf",  // 111
    u"70917epsilon70949epsilon",  // 112
    u"",  // 113
    u"60200egrave60232egrave",  // 114
    u"60205iacute60237iacute",  // 115
    u"",  // 116
    u"",  // 117
    u"68230hellip60204igrave60236igrave",  // 118
    u"60166brvbar",  // 119
    u"68704forall58711nabla60209ntilde60241ntilde69824spades",  // 120
    u"60189frac1260183middot60211oacute60243oacute60213otilde60245otilde",  // 121
    u"",  // 122
    u"50184cedil60188frac14",  // 123
    u"50194acirc50226acirc50198aelig50230aelig60210ograve60242ograve",  // 124
    u"60190frac3450915gamma50947gamma58465image58730radic",  // 125
    u"60352scaron60353scaron",  // 126
    u"69829hearts60218uacute60250uacute",  // 127
    u"50913alpha50945alpha50202ecirc50234ecirc70933upsilon70965upsilon",  // 128
    u"68240permil",  // 129
};

// Returns 0 for a miss, including an empty name. With writtenInLowerCase set, the walk cannot stop
// at the first match, because a second entry with the same name may follow.
uint32_t LookupNamedEntity(std::u16string_view name, bool writtenInLowerCase)
{
    uint32_t sum = 0;
    for (char16_t c : name) sum += c;
    uint32_t found = 0;
    // An empty bucket string holds only its terminating zero, so the body never runs and the
    // result is 0.
    for (const char16_t *entry = NamedEntityTable[sum % kNamedEntityBuckets]; *entry;) {
        // A single digit, so "80977thetasym" reads as 8.
        const size_t length = static_cast<size_t>(entry[0] - u'0');
        const std::u16string_view entryName(entry + 5, length);
        if (entryName == name) {
            uint32_t value = 0;
            // Units 1 to 4 form the code point in decimal: "60201eacute" gives 201 and
            // "60233eacute" gives 233.
            for (int i = 1; i <= 4; ++i) value = value * 10 + static_cast<uint32_t>(entry[i] - u'0');
            // The first of two entries of a name is its capital variant; a reference
            // written all in lower case means the second.
            if (found != 0 || !writtenInLowerCase) return value;
            // Trace for "eacute" (sum 631, bucket 111): the first match stores 201, and the second
            // sees found != 0 and returns 233; without the flag, 201 is returned at once. A
            // single-entry name such as amp is kept here and returned after the walk.
            found = value;
        }
        // Steps over the header and name to the next entry's length digit or the terminating zero.
        entry += 5 + length;
    }
    // Either 0 for no match, or the value of the only matching entry when writtenInLowerCase was
    // set.
    return found;
}
