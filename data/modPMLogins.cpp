// The appraiser logins of the parameter database and their password checks.
#include "data/modPM.h"
#include "data/ParameterSchema.h"

#include <sodium.h>

#include <new>
#include <stdexcept>

namespace params = data::schema::parameterNames;

platform::dao::Recordset LoginList;

namespace {

const QString kLogins = QString::fromLatin1(params::Logins);
// Added to the weight of each character's class, so the digest multiplies digits by 14, a to z by
// 16, A to Z by 20 and the rest by 24. Stored digests match only while it keeps this value.
constexpr int16_t kDigestBase = 13;

QString loginKeyCriteria(int32_t id) {
    return QStringLiteral("numLogin_Id = ") + QString::number(id);
}

void ensureSodium() {
    // sodium_init gives 1 when the library is already set up, so only a negative result is a
    // failure. The static keeps the first outcome for later calls.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("the password library could not be initialised");
}

// Windows-1252 codes of the characters 0x80 to 0x9F; 0 where the code page has none.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The ANSI code of a character; "?" for one that the code page cannot hold.
uint32_t ansiCode(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The index is the code's distance from 0x80: U+20AC sits at 0 and gives 0x80. The 0 entries
    // never match, because a zero character has already returned above.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return '?';
}

LoginHashCost hashCost = DefaultLoginHashCost();

} // namespace

LoginHashCost DefaultLoginHashCost() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// Affects only hashes made from now on; a stored hash carries its own cost and salt and is
// verified with those.
void SetLoginHashCost(LoginHashCost cost) { hashCost = cost; }

// The name is part of the secret, so a hash fits only the name it was made with: "Ann Lee" with "x
// 1" gives "AnnLeex1".
QString LoginSecretText(const QString& name, const QString& password) {
    QString secret = name + password;
    return secret.remove(QLatin1Char(' '));
}

// Sums position times (base + weight) times ANSI code. With base 13, "a1" gives 1 * 16 * 97 + 2 *
// 14 * 49 = 2924.
int32_t ComputePasswordDigest(const QString& text, int16_t base) {
    uint32_t sum = 0; // wraps like 32-bit two's-complement arithmetic
    uint32_t position = 0;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        // Positions start at 1 and count only the characters that are not spaces, so "a 1" has the
        // digest of "a1".
        ++position;
        const char16_t u = c.unicode();
        int weight = 11;
        if (u >= u'0' && u <= u'9')
            weight = 1;
        else if (u >= u'a' && u <= u'z')
            weight = 3;
        else if (u >= u'A' && u <= u'Z')
            weight = 7;
        sum += position * uint32_t(base + weight) * ansiCode(c);
    }
    return int32_t(sum);
}

QString HashLoginSecret(const QString& secret) {
    ensureSodium();
    QByteArray bytes = secret.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int rc =
        crypto_pwhash_str_alg(hash, bytes.constData(), size_t(bytes.size()), hashCost.operations,
                              hashCost.memory, crypto_pwhash_ALG_ARGON2ID13);
    // Comes before the check of rc, so that the UTF-8 copy is wiped on failure as well.
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    if (rc != 0)
        throw std::bad_alloc(); // the only way it fails: the memory it needs is not there
    return QString::fromLatin1(hash);
}

bool VerifyLoginSecret(const QString& hash, const QString& secret) {
    ensureSodium();
    const QByteArray stored = hash.toLatin1();
    // crypto_pwhash_STRBYTES includes the terminating zero, so a text of that length or longer
    // cannot be a hash.
    if (stored.isEmpty() || stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    QByteArray bytes = secret.toUtf8();
    const bool ok =
        crypto_pwhash_str_verify(stored.constData(), bytes.constData(), size_t(bytes.size())) == 0;
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return ok;
}

void SelectLoginList(const QString& criteria) {
    LoginList.close();
    LoginList = ParameterDatabase.openRecordset(kLogins, criteria, u"txtName");
}

void ReadLoginRecord() {
    CurrentLogin.txtName = LoginList.getText("txtName");
    CurrentLogin.numPassword = LoginList.getInt32("numPassword");
    CurrentLogin.numLogin_Id = LoginList.getInt32("numLogin_Id");
}

void AddLoginRecord(const QString& password) {
    // Hashing comes before the table is opened, so a failure throws with no row begun.
    const QString hash = HashLoginSecret(LoginSecretText(CurrentLogin.txtName, password));
    ParameterTableScope scope(kLogins);
    ParameterTable.addNew();
    ParameterTable.setValue("txtName", CurrentLogin.txtName);
    ParameterTable.setNull("numPassword");
    ParameterTable.setValue(kLoginHashColumn, hash);
    ParameterTable.update();
}

void DeleteLoginRecord() {
    ParameterTableScope scope(kLogins);
    ParameterTable.findFirst(loginKeyCriteria(CurrentLogin.numLogin_Id));
    if (!ParameterTable.noMatch())
        ParameterTable.deleteCurrent();
}

// Checks against the stored row of CurrentLogin's id, taking the name from that row too. A hash,
// where present, decides alone; the digest is consulted only without one.
bool VerifyLoginPassword(const QString& password) {
    ParameterTableScope scope(kLogins);
    ParameterTable.findFirst(loginKeyCriteria(CurrentLogin.numLogin_Id));
    if (ParameterTable.noMatch())
        return false;
    const QString secret = LoginSecretText(ParameterTable.getText("txtName"), password);
    const QString hash = ParameterTable.getText(kLoginHashColumn);
    if (!hash.isEmpty())
        return VerifyLoginSecret(hash, secret);
    // A login of a converted database: its old digest is checked once, then replaced.
    if (ParameterTable.isNull("numPassword") ||
        ParameterTable.getInt32("numPassword") != ComputePasswordDigest(secret, kDigestBase))
        return false;
    // The hash goes in and the digest goes out in one update, so the next check takes the hash
    // branch.
    ParameterTable.edit();
    ParameterTable.setValue(kLoginHashColumn, HashLoginSecret(secret));
    ParameterTable.setNull("numPassword");
    ParameterTable.update();
    return true;
}
