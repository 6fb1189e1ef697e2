#pragma once

#include <QMainWindow>

#include <memory>

class configFileClass;
class languageClass;
class languagesClass;

// The main window. It receives the language list and the configuration file
// object from the start-up (setHandlers), opens at the stored place and
// size, and closing it ends the program: it stores its place and size,
// saves the configuration, deletes the temporary folder and clears the
// running-instance marker.
class pelmaroForm : public QMainWindow {
    Q_OBJECT

public:
    explicit pelmaroForm(QWidget *parent = nullptr);
    ~pelmaroForm() override;

    void setHandlers(std::shared_ptr<languagesClass> languages,
                     std::shared_ptr<configFileClass> configFile);

    // True once the closing sequence has run.
    bool hasClosed() const { return m_closed; }

signals:
    // The closing sequence has run; the program may end.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openingSequence();
    void closingSequence();

    std::shared_ptr<languagesClass> m_languages;
    std::shared_ptr<configFileClass> m_configFile;
    languageClass *m_language = nullptr;
    bool m_windowLoaded = false;
    bool m_closed = false;
};
