// Malformed documents keep the trees and problem texts they had before unended
// elements were closed in one pass and end tags found through an index of the open
// names: a small table derived by hand, and a fixed sequence of generated documents
// held to digests captured from the reader before that change.
#include <gtest/gtest.h>

#include <string>

#include "xml_document.h"
#include "xml_malformed_documents.h"
#include "xml_test_tree.h"

namespace {

using xmltest::Narrow;
using xmltest::TreeOf;

// One row of the malformed table: a document, the reader flags it is parsed with, the tree TreeOf
// must print for it and the first problem text Parse must leave.
struct MalformedCase {
    std::u16string document;
    // Copied into doc.flags before Parse; 0 in every row but the letter-case one, which uses
    // XMLF_NOCASE.
    uint32_t flags;
    // In the rows, parentheses hold children, spaces separate siblings and a '~' follows each
    // element that got no end tag of its own.
    std::string tree;
    // Only the first problem: resultText is cleared before Parse, so nothing else precedes or
    // follows it.
    std::string problem;
};

// gtest prints a failing parameter with this; only the first 80 units are shown because the kRun
// rows are thousands of units long (substr just takes all of a shorter document).
void PrintTo(const MalformedCase &c, std::ostream *os) { *os << Narrow(c.document.substr(0, 80)); }

class MalformedTable : public ::testing::TestWithParam<MalformedCase> {};

// Every row is malformed, so Parse must return false; the tree and the problem text are still
// checked, since both survive a failed parse.
TEST_P(MalformedTable, KeepsTreeAndFirstProblem)
{
    const MalformedCase &c = GetParam();
    CXmlDocument doc;
    doc.text = c.document;
    doc.flags = c.flags;
    // Parse adds its text after whatever resultText already holds, so it is emptied first to
    // compare the parse's text alone.
    doc.resultText.clear();
    EXPECT_FALSE(doc.Parse());
    EXPECT_EQ(TreeOf(doc), c.tree);
    EXPECT_EQ(Narrow(doc.resultText), c.problem);
}

// Concatenates count copies of piece; a count of zero or less gives the empty string.
std::u16string Repeat(const std::u16string &piece, int count)
{
    std::u16string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Joins count copies with one space between them and none at either end, as TreeOf separates
// siblings; RepeatTree("br~", 3) gives "br~ br~ br~".
std::string RepeatTree(const std::string &piece, int count)
{
    std::string out;
    // The separator is empty for i == 0 only, so the first copy has no leading space.
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + piece;
    return out;
}

// Worked offsets for the kRun rows: each "line<br>" is 8 units after the 3-unit "<p>", so "</p>"
// sits at 3 + 8 * 2000 = 16003 and the last "<br>" at 3 + 8 * 1999 + 4 = 15999; after 2000 "<a>"
// following "<r>", the first "</b>" is at 3 + 3 * 2000 = 6003.
constexpr int kRun = 2000;

// The documents of the slow cases, also at a size where closing one level at a time
// or searching the whole open stack per end tag would show.
const MalformedCase kMalformedCases[] = {
    {u"<p>line<br>line<br>line<br></p>", 0, "p(br~ br~ br~)",
     "End tag 'p' at offset 27 does not match start tag 'br' at offset 23"},
    {u"<p>" + Repeat(u"line<br>", kRun) + u"</p>", 0, "p(" + RepeatTree("br~", kRun) + ")",
     "End tag 'p' at offset " + std::to_string(3 + 8 * kRun) + " does not match start tag 'br' at offset " +
         std::to_string(3 + 8 * (kRun - 1) + 4)},
    {u"<r><a><a><a></b></b></b></r>", 0, "r(a~ a~ a~)", "No start tag for end tag 'b' at offset 12"},
    // A long run of one end tag that closes nothing is passed over a block at a time;
    // the end tag after it, which begins like it, still closes its element.
    {u"<r><a>" + Repeat(u"</b>", kRun) + u"</a></r>", 0, "r(a)", "No start tag for end tag 'b' at offset 6"},
    {u"<r><a>" + Repeat(u"</b>", kRun) + u"</b </a></r>", 0, "r(a~)", "No start tag for end tag 'b' at offset 6"},
    {u"<r>" + Repeat(u"<a>", kRun) + Repeat(u"</b>", kRun) + u"</r>", 0, "r(" + RepeatTree("a~", kRun) + ")",
     "No start tag for end tag 'b' at offset " + std::to_string(3 + 3 * kRun)},
    // y keeps its unended child z, and z's child w follows it there; x's children
    // follow x into r.
    {u"<r><x><y><z><w/></y><v></r>", 0, "r(x~ y(z~ w) v~)",
     "End tag 'y' at offset 16 does not match start tag 'z' at offset 9"},
    // An end tag closes the innermost open element that its name can close: "a"
    // closes "a=b" and "a[1]", but "a=" closes neither. (The tree shows "a=b" as "a",
    // a scanned name ending at '='.)
    {u"<r><a=b><a[1]><c></a></a=></r>", 0, "r(a~ a[1](c~))",
     "End tag 'a' at offset 17 does not match start tag 'c' at offset 14"},
    {u"<r><a=b><a></a=b></r>", 0, "r(a(a~))",
     "End tag 'a=b' at offset 11 does not match start tag 'a' at offset 8"},
    // Open elements of one name, one after another, and end tags that close some of
    // them (innermost first, or from below another element) after one that closes
    // nothing: each closes the innermost of that name still open.
    {u"<r><a><a><a></b></a></b><a></a></r>", 0, "r(a~ a~ a a)", "No start tag for end tag 'b' at offset 12"},
    {u"<r><a><a><b><a></x></a></a></r>", 0, "r(a~ a(b~ a))", "No start tag for end tag 'x' at offset 15"},
    {u"<r><a><a><a><a><a><b></x></a></r>", 0, "r(a~ a~ a~ a~ a(b~))", "No start tag for end tag 'x' at offset 21"},
    // Without regard to letter case: "A" closes "a", up to the first non-ASCII unit.
    {u"<r><a><b></A><\u00C9a></\u00C9A></r>", XMLF_NOCASE, "r(a(b~) ?a~)",
     "End tag 'A' at offset 9 does not match start tag 'b' at offset 6"},
    // At the end of the text every open element is closed; the children reach the top.
    {u"<r><a><b>" + Repeat(u"<c>", kRun), 0, "r~ a~ b~ " + RepeatTree("c~", kRun), "Root element has sibling"},
};

// One test instance per row of kMalformedCases, each running KeepsTreeAndFirstProblem under the
// Documents prefix.
INSTANTIATE_TEST_SUITE_P(Documents, MalformedTable, ::testing::ValuesIn(kMalformedCases));

// Digests of MalformedDocumentDigest(0..399), captured with the reader as it was
// before the change (commit bfc74e3).
const uint64_t kReferenceDigests[] = {
    0x26D90DB580F4D142ull, 0x418F76FDC00BAEE2ull, 0x81BC8E0653DFD932ull, 0x3FC86D9599BDA362ull,
    0xBC683A0FBCA69F30ull, 0x2B91E3DE725453A1ull, 0x4095206F5E33BFD2ull, 0x23975DAE7489FB29ull,
    0x3C1A69128AD1C554ull, 0xED8E471B9CF2D20Eull, 0x30867E0F06AD1032ull, 0x7F01FED2199F5FFEull,
    0x8E11AF4FDD7E27D9ull, 0x1BCA74AF08BE62A8ull, 0x0A0CF8A92DA80459ull, 0x410F3D877F61D08Aull,
    0xA306B089D46B4DF2ull, 0x25283876277BB6C8ull, 0x4FF4727A3861AFE8ull, 0x0A57ED17E52E976Bull,
    0x4322D191C98C2ECCull, 0x6F865C1FE8C5DB39ull, 0xB6D5527C84882EA2ull, 0xAEFC662436568C54ull,
    0x3C7CC2C925344798ull, 0x61E7AD295782B2FFull, 0x89487E8BA2D22DC2ull, 0xBE972671BE96214Dull,
    0x8A248B817214D8DBull, 0x2C54FBCEA034BEA1ull, 0x6F77A3CEDC20A7CBull, 0xBF20024F5E6D4B90ull,
    0xE0F3BFE9E412E470ull, 0xAC4DD8796098B729ull, 0x67982E447A343C08ull, 0xAF3EDBEC568A84F9ull,
    0xBDAA7F7983AE7972ull, 0x055268F4AE85E0D0ull, 0x7861B44D27E3CC8Dull, 0x22B5976D3B1B0E67ull,
    0x7FD40139A27D5E82ull, 0xDB2D7BC8BB8B6A0Aull, 0x7D79EF2D89BE6DFAull, 0x13AE6B933C0416C2ull,
    0xCBA77BC47B4771C0ull, 0xCFBB19E5023EAD72ull, 0x3FA46CA5C8F783DEull, 0x4C27BBD64D7CC033ull,
    0x63A8055AC586D0D0ull, 0x2C1F434C34271F05ull, 0xE271E2A1BACC7B0Full, 0x111F47902235D5A1ull,
    0x5940AC0E064D9915ull, 0x7110C3B1181D6D58ull, 0x31D2E3D1CC374519ull, 0x86A84E53D910C461ull,
    0x330A4F7323515AD1ull, 0xFAA7D14054886315ull, 0x13FF3E81419610E9ull, 0xA81186B7C38F17ABull,
    0x93ECD7639C0BBFC4ull, 0xA287970F6FB965ABull, 0xE69E1F22E9966468ull, 0xB4C4AA12D025E133ull,
    0x6E58095FB59295E5ull, 0xF161F3834A82F237ull, 0x5E43F5E67356470Cull, 0x07AABAC3FAAB77F2ull,
    0xB12D22FE9D08E8F1ull, 0xB0E4DC742E9F999Full, 0xD1ABB6A447ACDB0Eull, 0x82B58A39987D48B3ull,
    0xAE82624D80198787ull, 0xAFAC1795A2240BFAull, 0xD343B024527847EEull, 0xF29A48A9CF667DF0ull,
    0xA9180B1D89A4DD60ull, 0x3116D32D92AB3FD2ull, 0x450530635D167A4Bull, 0x43BC3369CA1D84F3ull,
    0x269E49D99A44ADBFull, 0xA17D7B3C40791107ull, 0x1E604B656AC4D751ull, 0x77D60C2F973D976Dull,
    0x7FB9020885E0EA03ull, 0xAD960ABE4694682Bull, 0x2D5B3C93055C1ACCull, 0x6B7DD665C88C120Eull,
    0xCEAD85FC211AC24Eull, 0xC12E46F4078D7984ull, 0x7278C137CD3429E3ull, 0x4AA14E3463A264DFull,
    0x1F98DCC88ECB97D3ull, 0xCB5C204A09352CC9ull, 0xF5BE63F35D45C236ull, 0x6369EE61E74F18FDull,
    0x727CF1D30196312Aull, 0x6C61662B59B7BF5Cull, 0x6775C2C04F3294BFull, 0xE2864683076A176Full,
    0xC993873A0CEC1D26ull, 0xB5ADD7B4A6726187ull, 0x71D08D3BFE6C07ADull, 0xF5A5AA01DBC2053Bull,
    0x7135572700B0CA43ull, 0x6E249208295013B4ull, 0xF462A729019FE819ull, 0xBF9214B724ADDBA3ull,
    0xB6F8CC8CBB709D4Cull, 0xD8668BCE5DA6F13Full, 0x4C23CAE82EE81853ull, 0x7D6C2CEE5FFE3408ull,
    0xF18BD8375C8CB79Aull, 0xB06F2CF78C9B62BAull, 0x7F03829DE7455830ull, 0x9567DBDDD026E0D7ull,
    0x23617C8DA33D4F13ull, 0xC7850E42C5F1848Eull, 0xCA6CE28B620FD814ull, 0xF9884E87F0C4D9C1ull,
    0xCB98C883240004C8ull, 0x2FD9CDE5920B6D22ull, 0x11DF795F18A950E7ull, 0x56C840B330B8F66Cull,
    0x4BBB6988119A2FF9ull, 0xAD0535DB0D859E0Bull, 0x22D59FF94CE1417Full, 0x8C77A2EC79325020ull,
    0x72E19E7C95C963A0ull, 0xD0B8F86CD09BE65Eull, 0x8AE2BAA18FBC8B65ull, 0x63071FC32D1F28C2ull,
    0xB85C334DF7A2F1EDull, 0xDF72790EB8EDDB4Bull, 0x1759F799B89A102Cull, 0x769000984287EBCFull,
    0x20AB871E1566DB76ull, 0x2F051AA8E47282E7ull, 0x8F4D93617C34F7FDull, 0x3FCD2AD25DED4C57ull,
    0xC75EDD814A5A5878ull, 0xD587726FD3EE48EEull, 0xFFFCF1F864E7032Bull, 0x3913264AC6B87B7Aull,
    0x65E5733A4CA8E6ADull, 0x8CB673E7661DD1CCull, 0xD76917C8509CA3F7ull, 0x1C43CA3CE41942ABull,
    0x17CA763C508524EFull, 0xF3549BFE495636CFull, 0xD2002DA11671231Dull, 0x19ACA6B91F9230F5ull,
    0xC85B945E292DD4E8ull, 0xCD1AA1D333FE5F7Eull, 0xFB63FE4A70DFCC58ull, 0x9C4C30AE28ADCF4Bull,
    0xE684E876A66536C5ull, 0x94F3EAE9BEAACC71ull, 0x27DAD7704932821Cull, 0xB5A564F7A768AEF3ull,
    0x2D753F91D4F01CD2ull, 0xC460709653CA9504ull, 0x82B15C4A56161547ull, 0x98912398C02044A3ull,
    0xA29E00CDB5C03F5Bull, 0xFA1B5E4BF9CCC891ull, 0x4B3C7C8461800B14ull, 0x3DD55B3CC839B6E6ull,
    0xD496B27842AB86DFull, 0x069453E7A7B83C79ull, 0xAE9BB56B79363BA8ull, 0x9D8BC79294D62D29ull,
    0x72FFA4D18BEE6A4Cull, 0xC789B632E8E8D534ull, 0xF5BC54AEB6BB676Eull, 0xD8E278383547CA10ull,
    0x5E91912864618EDFull, 0x639D418DE97E704Aull, 0x2D2747B7E3109ABDull, 0xA4BA50FCE88EAFEBull,
    0x539A7BCAF9AFF2EDull, 0x76B187D2753DF63Full, 0x84D49AACEA4F762Eull, 0xA935673A151077B0ull,
    0x75EDA5FFE9D6A364ull, 0x9A2155984F26F941ull, 0xCD5926C4D5A1F1EDull, 0xA4388C2026CDC7BAull,
    0x8220C0E2F8E77FDEull, 0x10B44F16B4A0592Bull, 0x27B119D3C95944ECull, 0x68656F5934B4A521ull,
    0x019F092A17912452ull, 0x8C182FB30320FE35ull, 0x3A2980FD8DB5E305ull, 0x129F685755435ED6ull,
    0x3479D93A8945D679ull, 0xB9C1E27702FAD026ull, 0x47262BCFD8F7F04Dull, 0x8B550CFC0A4D06B6ull,
    0xACD071043D926C88ull, 0x1DAFDDEE5044EE71ull, 0x2F521AF14E9DD73Dull, 0xFCB40AC65418C261ull,
    0xB8F32E0D4D9D90C3ull, 0x900D32B72971411Full, 0xB31E37F40CC393B1ull, 0xAB12FE247CAA990Dull,
    0x05E91695F8CD7A34ull, 0x8E26BE8C842D2200ull, 0xC28F47E20645EE3Aull, 0xF202ECB70DE6B79Dull,
    0xD706347DFB57D9D9ull, 0x62ED9E15BBE66CF4ull, 0xB6EE5DA5323DF90Eull, 0x2E4F8AA9EE64DEEFull,
    0x976367F2AB0B5748ull, 0x055268F4AE85E0D0ull, 0x2288C29383059B20ull, 0x0EC862E5C82D697Eull,
    0x891E63C52112185Full, 0xED67E379CD9DB915ull, 0xF4106834FD07836Aull, 0xEEE04F88F1D3E0DDull,
    0xBA7E050438B18462ull, 0x44A08294ADFCE708ull, 0xB1EED685442C0FD3ull, 0x649F20FA99C0AD26ull,
    0x1DE67A96A46CBF37ull, 0x6202F8D7FB9A450Eull, 0x9ED30558022F2D25ull, 0x4E05199B49FA0F91ull,
    0x2EB9E969A349359Bull, 0x9483D794C4E95CC8ull, 0xF17089F7A1AE56B8ull, 0x7E22175331269D17ull,
    0x3E007E5473B8A811ull, 0x2656F7012A935944ull, 0xA007B3330BA516FDull, 0x308D98383ECD91CEull,
    0x8467746ACBF6E5DBull, 0x0324742DEE2778BBull, 0x656B2D5592521731ull, 0xC66B0BBBCCCFCECEull,
    0x2B7578AFAA00CA85ull, 0x59F9A0E33A4D7203ull, 0xC8A377446300BBADull, 0xD1A4C4B80E68DF3Eull,
    0xE87CA2A7B8427714ull, 0x71F5BB551E78AC4Aull, 0xE8036E3B91E21B9Aull, 0x53E03FDC19FA6955ull,
    0xC849448F79310743ull, 0x24278307E1505B9Bull, 0xAC21935F16A44738ull, 0x14B5D8380D07FD28ull,
    0xB5F2CBDA133E0215ull, 0x0C8C0B0CACC56F6Eull, 0x070AA062BA679DADull, 0x3FFA53615A4B5A15ull,
    0x7B383CC938DC140Eull, 0x5521E39402547848ull, 0x5F8E04D1C733B3ABull, 0xCBD5FBE510439165ull,
    0x5EBC8DA7E87B3C86ull, 0x6DF33116393A946Full, 0x662214045CF61655ull, 0xB283A98097FC5BEDull,
    0x1A369ADA12734851ull, 0x046EF13DAA9117F2ull, 0x4ABA673EB5AA54F8ull, 0x23617C8DA33D4F13ull,
    0xEBAB4AF7E5F5FE40ull, 0x7A7AD004A17876E4ull, 0xA9250F8FB345B94Eull, 0x22A08C8E7A965EC1ull,
    0xF67B87B667361218ull, 0x8AA692D139D4C950ull, 0x142E14026F6F2B61ull, 0xA93056FDEB29E745ull,
    0xB529538CB587C4F1ull, 0xBE9CADD34F4C79C7ull, 0x017EF3A225570129ull, 0x70C67032E3ACA64Aull,
    0x954D38A5FF924514ull, 0x93E4CE81C536D060ull, 0xB9AA0810910B2EA8ull, 0x4910FC850372415Cull,
    0x6628C3F598C141B2ull, 0x9A3AA182B84E6E30ull, 0x1B1421146A300F6Cull, 0x5C1AE2122C716BC5ull,
    0xD218236E94DB4FB3ull, 0x11D6ECEF42677CFBull, 0xD35368203E1FAA84ull, 0x177F2FF0E35837D5ull,
    0x47FDF8265CB6509Eull, 0xDFB5E7A63B3B952Aull, 0x7CE6CD2FA2529250ull, 0x7B82EC0038716C87ull,
    0x9F0710E568498603ull, 0xBFA1EC5273792023ull, 0xEB66E51027242C40ull, 0xA9F9BCB3869BB1A8ull,
    0x701AB13F6E12C2B1ull, 0xA83424AFC5999C9Aull, 0x420297C34D5BD261ull, 0x110A358D20467738ull,
    0x3EFAA33B15246DE7ull, 0xDBE80BEC4267802Full, 0xB108B6429BC30E09ull, 0x094C3347099F2F1Dull,
    0xBDE03C83D2E86105ull, 0x862788C2631D906Eull, 0xE0211734902D090Eull, 0x872336174D289A70ull,
    0x88944E3021770CA5ull, 0x007E0587B0817C76ull, 0x6325CAB4686BDAEFull, 0xF22F26E1622084F8ull,
    0xFEF35023BB60B45Bull, 0x4A9E0284E2401F09ull, 0x72804FDA32C2765Bull, 0xDD3E6F2FC1A54CA7ull,
    0xCE699B1609FE89EFull, 0xCD2DE3F55FF47353ull, 0x9E781A7DE39FE18Dull, 0xFD56372EDB19E2E6ull,
    0x5AA36DFD3914BE1Cull, 0x2838C667DE4E3275ull, 0xC92805F48C69069Bull, 0xA157B429758933AEull,
    0xB1BE4AD8BADE4206ull, 0x7409B573B5F1D5EDull, 0x6B569AF4C91B8652ull, 0xE834E4378CFC8492ull,
    0xBDB570E5AA9DEC9Bull, 0xECC231EBBB6A8545ull, 0xE3AA2246F1A7E50Aull, 0x37E392779782C0E7ull,
    0x2EA76BF06E7F5101ull, 0xCC448600CE857CD5ull, 0x3A59AE8FF29BE7F0ull, 0xAA30385AEC08DC39ull,
    0xA2DFADD8B74C0C8Eull, 0x778016522BFB0FB0ull, 0x6936A87CDFD81CD5ull, 0xE29E7361E10E711Full,
    0x82A32BCB14D3DA06ull, 0x2E290498DA0A3D00ull, 0xE3F3246151F64F99ull, 0x23617C8DA33D4F13ull,
    0xBD134CAF364251E5ull, 0x966C8BB57E13D002ull, 0x24C7B4675D3CB044ull, 0xE392A2A994381370ull,
    0x0D875CAD974306CDull, 0xC38A9584AF3D23E2ull, 0xE324329D070F4BFFull, 0x9ADEC7007B5E15A7ull,
    0xA2359DE0D62B1622ull, 0x5CD510E130D3A1B3ull, 0x7DBCE3AE76D8A477ull, 0xD8F9039B8BD7969Bull,
    0xE266B72524DFD6EEull, 0x9C85EE34FDAD4155ull, 0xC960DC6E4C8CCA34ull, 0x0D8C9882572FD9E5ull,
    0xE743161E4EE14F98ull, 0x1FD3DAA66B3BB6C6ull, 0xA88AB80C1D21C40Full, 0x6AECFBBAE409DA65ull,
    0x144588341DFE043Aull, 0x748E84091146766Full, 0xD6BE602D8E144E93ull, 0x9595A208F3C705D5ull,
    0x74282BC37A2020D4ull, 0x22F322042516713Full, 0x320CBE0AE5D7A4ABull, 0x6700B41824037C44ull,
    0x2FE85431E3AB51BEull, 0xF5EB80C7A42BFCDCull, 0x125D58FF35B78F9Dull, 0x6414E9C4520CF671ull,
    0xC2E89DF978B8E241ull, 0x8C31AFA4AE0116ADull, 0x26C3CC521EFAC0A2ull, 0x082A76AD4D0AD626ull,
    0xBDD2983682091FE7ull, 0x798818DBEC2AB6EDull, 0x785BCCFA58B9C848ull, 0x0AFC16EC3CFF6A0Full,
    0xE96DD6DFC2891A8Aull, 0xD74BD5B6FC1E33FDull, 0x452B802A6EB4DDADull, 0x5D2468AB3CA08957ull,
    0xF3C3D5EEE3C0D4B3ull, 0x51C93CD4DCF2F4B0ull, 0x261D76A549F1F6BAull, 0x18B8F39960EF75E9ull,
};

// Parses each of the 400 generated documents indirectly through MalformedDocumentDigest and
// compares the digest with the stored one at the same index; only on a mismatch is the document
// parsed here again, to show what it now gives.
TEST(MalformedSequence, GivesTheReferenceRecordsAndTexts)
{
    // Derived from the table's size; the static_assert makes adding or dropping a digest a compile
    // error instead of a silently shorter run.
    constexpr uint32_t kDocuments = sizeof(kReferenceDigests) / sizeof(kReferenceDigests[0]);
    static_assert(kDocuments == 400, "one digest per generated document");
    // Counts every mismatching document, not only those described in the failure messages.
    int differing = 0;
    for (uint32_t i = 0; i < kDocuments; ++i) {
        // Matching digests skip the costly re-parse and the message entirely.
        if (xmltest::MalformedDocumentDigest(i) == kReferenceDigests[i]) continue;
        // The count is raised before the check, so the first five mismatches get a detailed
        // message and later ones are only counted; e.g. with seven mismatches, messages appear for
        // the first five and differing ends at 7.
        if (++differing > 5) continue;
        // A fresh document per mismatch, built from the same text and flags the digest was taken
        // from, so the printed tree and problem belong to that document alone.
        CXmlDocument doc;
        doc.text = xmltest::MalformedDocument(i);
        doc.flags = xmltest::MalformedDocumentFlags(i);
        // Cleared so the printed text is this parse's problem only.
        doc.resultText.clear();
        // The return value is not needed; the tree and the problem text are what get reported.
        doc.Parse();
        // ADD_FAILURE records a non-fatal failure, so the loop goes on to the remaining documents.
        ADD_FAILURE() << "document " << i << ": " << Narrow(doc.text) << "\n  now gives " << TreeOf(doc) << " | "
                      << Narrow(doc.resultText);
    }
    // Reports the total count, including mismatches past the fifth that got no message of their
    // own.
    EXPECT_EQ(differing, 0);
}

}  // namespace
