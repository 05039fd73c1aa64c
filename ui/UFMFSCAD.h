/*
 * Declares the call editor with its controls and handlers public, so outside code can reach each
 * control and call a handler directly. EditorMode takes emInsert or emModify and decides what
 * FormShow and Conferma do; done receives mrOk or mrCancel, which exec then returns. FMFSCAD
 * points at an instance and is cleared by that instance's destructor.
 */
#pragma once

#include <QDialog>
#include <QString>

class BevelPanel;
class CaptionBox;
class DataSource;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class MemoEdit;
class OfficeButton;
class TextLabel;

// The call editor: a modal dialog that enters calls one after another (insert mode) or changes
// the current call (modify mode). Its bound controls follow the store's current call also while
// it is hidden, and the status and warranty rules run whenever their choice boxes change.
class TFMFSCAD : public QDialog
{
    Q_OBJECT

public:
    // EditorMode stays 0 until an Open call sets it, and with 0 FormShow fills nothing.
    enum { emInsert = 1, emModify = 2 };
    // mrOk follows a posted change in modify mode; mrCancel follows Esci or the close box.
    enum { mrOk = 1, mrCancel = 2 };

    explicit TFMFSCAD(QWidget *parent = nullptr);
    ~TFMFSCAD() override;

    void OpenForInsert();
    void OpenForModify();

    void FormShow(QObject *Sender);
    void FormClose(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void DBComboBox3KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void CBEspletataPropertiesChange(QObject *Sender);
    void CBInGaranziaPropertiesChange(QObject *Sender);
    bool ValidateInput(bool check);

    int EditorMode = 0;
    // Set by ValidateInput: the message of the last failed check and the control to focus, which a
    // passing check does not reset.
    QString FErrorText;
    QWidget *FErrorControl = nullptr;

    DataSource *DataSource1;

    BevelPanel *Panel2;
    TextLabel *Label9;
    DBComboBox *CBEspletata;
    CaptionBox *DEspletat;
    TextLabel *Label20;
    DBDateEdit *EDataORichiesta;
    TextLabel *Label21;
    DBDateEdit *EDataOIntervento;
    TextLabel *Label4;
    DBEdit *EDITRagioneSociale;
    TextLabel *Label7;
    DBEdit *EDITINDIRIZZO;
    TextLabel *Label6;
    DBEdit *EDITCAP;
    DBEdit *EDITLOCALITA;
    DBEdit *EDITPR;
    TextLabel *Label18;
    DBEdit *EDITPIVA;
    DBEdit *EDITCFISCALE;
    TextLabel *Label1;
    DBEdit *EDITRif1;
    DBEdit *EditTelefono1;
    TextLabel *Label2;
    DBEdit *EDITFax1;
    TextLabel *Label5;
    DBEdit *EDITEMAIL1;
    TextLabel *Label3;
    DBEdit *EProduttore;
    TextLabel *Label11;
    DBEdit *EDistributore;
    TextLabel *Label19;
    DBEdit *ETipoArticolo;
    TextLabel *Label22;
    DBEdit *EArticolo;
    TextLabel *Label10;
    DBEdit *EMatricola;
    TextLabel *Label23;
    DBDateEdit *EDataAcq;
    TextLabel *Label24;
    DBComboBox *CBInGaranzia;
    CaptionBox *DInGaranzia;
    TextLabel *Label17;
    MemoEdit *MENote;
    TextLabel *Label8;
    MemoEdit *MENote1;
    BevelPanel *Panel4;
    OfficeButton *BBInserisci;
    OfficeButton *BBEsci;

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void bindControls();
    void setTabOrder();
    void nameFields();
    void setStatusStates(bool toDo);
    bool canTakeFocus(const QWidget *control) const;
    void centreOnScreen();

    QList<QWidget *> m_insertKeyEdits;
    // True only while eventFilter handles a key of a listed edit; done then defers itself.
    bool m_keyInFlight = false;
    // Counts the shows that ran FormShow, so a deferred close can tell whether it still belongs to
    // the same opening.
    quint64 m_openings = 0;
};

extern TFMFSCAD *FMFSCAD;
