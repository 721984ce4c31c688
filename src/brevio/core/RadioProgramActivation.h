#pragma once
// "Start Radio Display" with no radio program's window to bring forward:
// FT-817 Corvane asked to come forward, else started from beside this
// program, else the same with Ravelin. Each step is told its outcome later,
// the window running on meanwhile; one run at a time.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class CRadioProgramActivation : public QObject {
    Q_OBJECT
public:
    enum class Outcome { BroughtForward, Started, StartFailed, NotFound };
    Q_ENUM(Outcome)
    // Asks program nProgram (1 FT-817 Corvane, 2 Ravelin) to come forward;
    // served is called once it is known whether the program answered, later,
    // never from within the ask (the run's end may show a box).
    using Ask = std::function<void(int nProgram, std::function<void(bool bServed)> served)>;
    // Starts the program file at the path; false with the reason when it could not.
    using Start = std::function<bool(const QString& strPath, QString* pstrReason)>;

    CRadioProgramActivation(Ask ask, Start start, QObject* parent = nullptr);

    // Begins a run that looks for the programs in strFolder; false while a
    // run is under way (the operator's second click waits for the first).
    bool Run(const QString& strFolder);
    bool IsRunning() const { return m_bRunning; }
    // The program's file beside this one.
    static QString FileName(int nProgram);
    // The request that brings a program's window forward.
    static constexpr uint32_t kActivateMessage = 0x0006;
    // Asks the program serving strClass to come forward on a connection of
    // its own, kept for as long as its answer takes (at most nTimeoutMs), the
    // one link to the other program staying as it is. served is told later
    // whether it answered. The connection belongs to pOwner meanwhile.
    static void AskOnOwnConnection(const QString& strClass, int nTimeoutMs, QObject* pOwner,
                                   std::function<void(bool bServed)> served);

signals:
    // The run is over; strPath and strReason tell of a start that failed.
    void Finished(CRadioProgramActivation::Outcome eOutcome, const QString& strPath, const QString& strReason);

private:
    void Step(int nProgram);
    void Served(int nProgram, bool bServed);
    void Finish(Outcome eOutcome, const QString& strPath = {}, const QString& strReason = {});

    Ask m_ask;
    Start m_start;
    QString m_strFolder;
    bool m_bRunning = false;
};
