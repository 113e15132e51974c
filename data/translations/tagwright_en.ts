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
</TS>
