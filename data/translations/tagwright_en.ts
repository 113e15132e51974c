<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>PressAnnouncement</name>
    <message numerus="yes">
        <source>Appended %n line(s): %1</source>
        <translation>
            <numerusform>Appended %n line: %1</numerusform>
            <numerusform>Appended %n lines: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>New plugin text, %n line(s): %1</source>
        <translation>
            <numerusform>New plugin text, %n line: %1</numerusform>
            <numerusform>New plugin text, %n lines: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::MainWindow</name>
    <message numerus="yes">
        <source>%n of its characters are not in the file&apos;s code page and were</source>
        <translation>
            <numerusform>%n of its characters is not in the file&apos;s code page and was</numerusform>
            <numerusform>%n of its characters are not in the file&apos;s code page and were</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Loaded %1, %n line(s)</source>
        <translation>
            <numerusform>Loaded %1, %n line</numerusform>
            <numerusform>Loaded %1, %n lines</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::OffsetsModel</name>
    <message numerus="yes">
        <source>%n line(s) skipped</source>
        <translation>
            <numerusform>%n line skipped</numerusform>
            <numerusform>%n lines skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) without a change</source>
        <translation>
            <numerusform>%n line without a change</numerusform>
            <numerusform>%n lines without a change</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) without a match</source>
        <translation>
            <numerusform>%n line without a match</numerusform>
            <numerusform>%n lines without a match</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) only in After, file offsets %1 to %2</source>
        <translation>
            <numerusform>%n byte only in After, file offsets %1 to %2</numerusform>
            <numerusform>%n bytes only in After, file offsets %1 to %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s) only in Before, file offsets %1 to %2</source>
        <translation>
            <numerusform>%n byte only in Before, file offsets %1 to %2</numerusform>
            <numerusform>%n bytes only in Before, file offsets %1 to %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::OffsetsWindow</name>
    <message numerus="yes">
        <source>%n position(s) of %1</source>
        <translation>
            <numerusform>%n position of %1</numerusform>
            <numerusform>%n positions of %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s)</source>
        <translation>
            <numerusform>%n change</numerusform>
            <numerusform>%n changes</numerusform>
        </translation>
    </message>
</context>
</TS>
