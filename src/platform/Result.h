#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The one shape of an outcome that can fail: a value, or the reason it could
// not be had, as a text for the user. Code that talks to the user decides
// what to show; code below it only passes the reason up.
//
//     Result<QByteArray> r = readSomething();
//     if (!r) return Failure{r.error()};
//     use(*r);
struct Failure {
    QString reason;
};

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : m_v(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_v(std::in_place_index<1>, std::move(failure.reason)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const { return std::get<0>(m_v); }
    T& value() { return std::get<0>(m_v); }
    const T& operator*() const { return value(); }
    T& operator*() { return value(); }
    const T* operator->() const { return &value(); }

    // The reason; empty when ok().
    const QString& error() const {
        static const QString none;
        const QString* e = std::get_if<1>(&m_v);
        return e ? *e : none;
    }

  private:
    std::variant<T, QString> m_v;
};

// Done, or the reason it was not.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : m_error(std::move(failure.reason)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    // The reason; empty when ok().
    const QString& error() const {
        static const QString none;
        return m_error ? *m_error : none;
    }

  private:
    std::optional<QString> m_error;
};
