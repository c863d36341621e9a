// The transaction statements: BEGIN / START TRANSACTION with their modes,
// COMMIT / END / ROLLBACK with AND [NO] CHAIN and ROLLBACK TO a savepoint,
// SAVEPOINT, RELEASE, SET TRANSACTION and SET SESSION CHARACTERISTICS.
// Tests: tests/cpp/sql/session_test.cpp.

#include <optional>

#include "sql/expr/expr_parse.hpp"
#include "sql/session/session_parse.hpp"

namespace quarn::sql::detail {

namespace {

// True when the next two words begin a mode, without consuming them; parse_transaction_modes calls
// it after a comma, so a comma followed by anything else is rejected.
bool transaction_mode_follows(const Parser& p) {
    return (p.word_is("ISOLATION") && p.word_is("LEVEL", 1)) ||
           (p.word_is("READ") && (p.word_is("ONLY", 1) || p.word_is("WRITE", 1)));
}

// This function only peeks: the cursor stays on the level's first word, and parse_transaction_mode
// consumes one or two words depending on the level returned.
std::optional<TransactionMode> parse_isolation_level(Parser& p) {
    if (p.word_is("READ") && p.word_is("UNCOMMITTED", 1)) return TransactionMode::ReadUncommitted;
    if (p.word_is("READ") && p.word_is("COMMITTED", 1)) return TransactionMode::ReadCommitted;
    if (p.word_is("REPEATABLE") && p.word_is("READ", 1)) return TransactionMode::RepeatableRead;
    if (p.word_is("SERIALIZABLE")) return TransactionMode::Serializable;
    if (p.word_is("SNAPSHOT")) return TransactionMode::Snapshot;
    p.expected_here("isolation level");
}

// One mode at the cursor, or none (the cursor unmoved) when none starts here.
std::optional<TransactionMode> parse_transaction_mode(Parser& p) {
    // For example, ISOLATION LEVEL READ COMMITTED takes four next() calls, while ISOLATION LEVEL
    // SNAPSHOT takes three.
    if (p.word_is("ISOLATION") && p.word_is("LEVEL", 1)) {
        p.next();
        p.next();
        std::optional<TransactionMode> level = parse_isolation_level(p);
        // SERIALIZABLE and SNAPSHOT are single words; the other three levels span two tokens.
        bool two_words =
            *level != TransactionMode::Serializable && *level != TransactionMode::Snapshot;
        p.next();
        if (two_words) p.next();
        return level;
    }
    if (p.word_is("READ") && p.word_is("ONLY", 1)) {
        p.next();
        p.next();
        return TransactionMode::ReadOnly;
    }
    if (p.word_is("READ") && p.word_is("WRITE", 1)) {
        p.next();
        p.next();
        return TransactionMode::ReadWrite;
    }
    return std::nullopt;
}

// Modes, separated by commas or written one after the other.
std::vector<TransactionMode> parse_transaction_modes(Parser& p) {
    std::vector<TransactionMode> modes;
    for (;;) {
        std::optional<TransactionMode> mode = parse_transaction_mode(p);
        if (!mode) break;
        modes.push_back(*mode);
        // A comma must be followed by another mode. Without a comma the loop still tries the next
        // mode, so "READ ONLY ISOLATION LEVEL SERIALIZABLE" yields two modes, and a trailing comma
        // reports an error.
        if (p.accept(TokenKind::Comma) && !transaction_mode_follows(p))
            p.expected_here("transaction mode");
    }
    return modes;
}

TransactionModifier parse_modifier(Parser& p) {
    if (p.accept_kw(Keyword::TRANSACTION)) return TransactionModifier::Transaction;
    if (p.accept_kw(Keyword::WORK)) return TransactionModifier::Work;
    return TransactionModifier::None;
}

// AND NO CHAIN gives NoChain and AND CHAIN gives Chain; once AND is taken, the word CHAIN is
// required.
TransactionChain parse_chain(Parser& p) {
    if (!p.accept_kw(Keyword::AND)) return TransactionChain::None;
    bool no = p.accept_word("NO");
    p.expect_word("CHAIN");
    return no ? TransactionChain::NoChain : TransactionChain::Chain;
}

}  // namespace

Transaction parse_transaction(Parser& p) {
    Transaction t;
    // The statement's first token is consumed here. Any first keyword other than START, BEGIN,
    // COMMIT or ROLLBACK falls through to End below.
    const Token& first = p.next();
    if (first.keyword == Keyword::START) {
        t.kind = TransactionKind::Start;
        p.expect_kw(Keyword::TRANSACTION);
        // START always requires TRANSACTION, so the modifier is fixed. The renderer writes that
        // word itself for Start and skips the modifier.
        t.modifier = TransactionModifier::Transaction;
        t.modes = parse_transaction_modes(p);
        return t;
    }
    if (first.keyword == Keyword::BEGIN) {
        t.kind = TransactionKind::Begin;
        // Locking words are taken only when the dialect enables begin_modifiers; otherwise
        // parse_modifier and the mode parser see them, and neither accepts them.
        if (p.features().begin_modifiers) {
            if (p.accept_word("DEFERRED"))
                t.locking = BeginLocking::Deferred;
            else if (p.accept_word("IMMEDIATE"))
                t.locking = BeginLocking::Immediate;
            else if (p.accept_word("EXCLUSIVE"))
                t.locking = BeginLocking::Exclusive;
            else if (p.accept_word("TRY"))
                t.locking = BeginLocking::Try;
            else if (p.accept_word("CATCH"))
                t.locking = BeginLocking::Catch;
        }
        t.modifier = parse_modifier(p);
        t.modes = parse_transaction_modes(p);
        return t;
    }
    t.kind = first.keyword == Keyword::COMMIT     ? TransactionKind::Commit
             : first.keyword == Keyword::ROLLBACK ? TransactionKind::Rollback
                                                  : TransactionKind::End;
    t.modifier = parse_modifier(p);
    t.chain = parse_chain(p);
    // The order modifier, then chain, then TO matches the renderer, so "ROLLBACK WORK TO SAVEPOINT
    // s" round-trips. TO is accepted only after ROLLBACK.
    if (t.kind == TransactionKind::Rollback && p.accept_kw(Keyword::TO)) {
        t.savepoint_keyword = p.accept_word("SAVEPOINT");
        t.savepoint = parse_identifier(p);
    }
    return t;
}

Transaction parse_savepoint(Parser& p) {
    Transaction t;
    // A SAVEPOINT statement's leading word is its own keyword, so savepoint_keyword stays false
    // for it; only RELEASE may be followed by an optional SAVEPOINT.
    t.kind = p.word_is("RELEASE") ? TransactionKind::Release : TransactionKind::Savepoint;
    p.next();
    if (t.kind == TransactionKind::Release) t.savepoint_keyword = p.accept_word("SAVEPOINT");
    t.savepoint = parse_identifier(p);
    return t;
}

Transaction parse_set_transaction(Parser& p) {
    p.next();  // SET
    Transaction t;
    t.kind = TransactionKind::SetTransaction;
    if (p.accept_word("SESSION")) {
        // The word after SESSION is skipped without a check; the AS and TRANSACTION that follow
        // are required.
        p.next();  // CHARACTERISTICS
        p.expect_kw(Keyword::AS);
        p.expect_kw(Keyword::TRANSACTION);
        t.kind = TransactionKind::SetSessionCharacteristics;
        t.modes = parse_transaction_modes(p);
        return t;
    }
    p.accept_word("LOCAL");
    p.next();  // TRANSACTION
    if (p.accept_word("SNAPSHOT")) {
        if (p.at_eof()) p.expected_here("a value");
        // A snapshot id must be a literal string or number; anything else is rejected before the
        // token is consumed.
        if (!p.is(TokenKind::String) && !p.is(TokenKind::Number))
            p.expected_here("a concrete value");
        // The position is taken before next() so that the literal expression points at its own
        // token.
        SourcePos pos = p.pos_here();
        t.snapshot = Box<Expr>(make_expr(literal_of(p.next()), pos));
        return t;
    }
    t.modes = parse_transaction_modes(p);
    return t;
}

}  // namespace quarn::sql::detail
