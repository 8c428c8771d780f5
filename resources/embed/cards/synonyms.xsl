<?xml version="1.0" encoding="utf-8"?>
<!-- The card of an entry of a synonym dictionary. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="utf-8" indent="no"/>

  <!-- The card: one div of class "Entry" around everything. -->
  <xsl:template match="/">
    <xsl:apply-templates select="Entry|ReverseEntry|LinkEntry|VariantEntry"/>
  </xsl:template>

  <xsl:template match="Entry|ReverseEntry|LinkEntry|VariantEntry">
    <div class="Entry">
      <xsl:apply-templates select="*[not(self::Dict)]"/>
    </div>
  </xsl:template>

  <!-- "^" after a vowel is its stress: the vowel is underlined. -->
  <xsl:template name="stressed">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '^')">
        <xsl:variable name="before" select="substring-before($text, '^')"/>
        <xsl:value-of select="substring($before, 1, string-length($before) - 1)"/>
        <xsl:if test="string-length($before) &gt; 0">
          <u><xsl:value-of select="substring($before, string-length($before))"/></u>
        </xsl:if>
        <xsl:call-template name="stressed">
          <xsl:with-param name="text" select="substring-after($text, '^')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="text()">
    <xsl:call-template name="stressed">
      <xsl:with-param name="text" select="."/>
    </xsl:call-template>
  </xsl:template>

  <!-- Any other element keeps its content in a span of its name. -->
  <xsl:template match="*">
    <span class="{local-name()}"><xsl:apply-templates/></span>
  </xsl:template>

  <!-- A part marked by the query gets "selected" beside its own class. -->
  <xsl:template name="selected">
    <xsl:if test="@selected = 'true'">
      <xsl:attribute name="class"><xsl:value-of select="local-name()"/> selected</xsl:attribute>
    </xsl:if>
  </xsl:template>

  <!-- The heading line. -->
  <xsl:template match="Heading[not(ancestor::SubEntry)]">
    <span class="Headword"><xsl:apply-templates/></span>
    <xsl:if test="@hom"><sup class="hom"><xsl:value-of select="@hom"/></sup></xsl:if>
    <xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="SubEntry/Heading">
    <span class="SubHeadword"><b><xsl:apply-templates/></b></span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="Headword|Headwords">
    <span class="{local-name()}"><xsl:apply-templates/></span>
  </xsl:template>
  <xsl:template match="HeadingVariant">
    <span class="HeadingVariant"><xsl:apply-templates/></span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="Paradigm">
    <span class="gram"><xsl:apply-templates select="Gram"/></span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="FreqLevel">
    <span class="freq" title="{@value}/{@max}">
      <xsl:call-template name="bar"><xsl:with-param name="n" select="@value"/></xsl:call-template>
    </span>
  </xsl:template>
  <xsl:template name="bar">
    <xsl:param name="n"/>
    <xsl:if test="$n &gt; 0">&#9642;<xsl:call-template name="bar"><xsl:with-param name="n" select="$n - 1"/></xsl:call-template></xsl:if>
  </xsl:template>

  <!-- Senses and sub-entries are blocks; a sense shows its number. -->
  <xsl:template match="Sense">
    <div class="Sense">
      <xsl:call-template name="selected"/>
      <xsl:if test="@n"><span class="SenseNumber"><xsl:value-of select="@n"/>.</span><xsl:text> </xsl:text></xsl:if>
      <xsl:apply-templates/>
    </div>
  </xsl:template>
  <xsl:template match="Senses|SubEntry">
    <div class="{local-name()}">
      <xsl:call-template name="selected"/>
      <xsl:apply-templates/>
    </div>
  </xsl:template>

  <!-- Words are "b" elements, a marked one of class "sel"; neighbouring words are
       separated by commas. -->
  <xsl:template match="w|wv">
    <xsl:if test="preceding-sibling::node()[1][self::w or self::wv]">, </xsl:if>
    <b>
      <xsl:if test="@selected = 'true'"><xsl:attribute name="class">sel</xsl:attribute></xsl:if>
      <xsl:apply-templates/>
    </b>
  </xsl:template>
  <xsl:template match="sel">
    <span class="sel"><xsl:apply-templates/></span>
  </xsl:template>
  <xsl:template match="v|o|Variants|Optionals">
    <span class="{local-name()}"><xsl:apply-templates/></span>
  </xsl:template>
  <xsl:template match="r">
    <span class="r"><xsl:apply-templates/></span>
  </xsl:template>

  <!-- Links: the word, its homonym and its sense in the "msg" attribute, the stress as
       an apostrophe; a link whose entry is missing is no link. -->
  <xsl:template match="hw|hwv|CloseHeadword">
    <xsl:if test="preceding-sibling::*[1][self::hw or self::hwv or self::CloseHeadword]">, </xsl:if>
    <xsl:choose>
      <xsl:when test="@missing">
        <span class="missing"><xsl:apply-templates/></span>
      </xsl:when>
      <xsl:otherwise>
        <a msg="{concat(translate(normalize-space(.), '^', &quot;'&quot;), '#', @hom, '#', @sense)}">
          <xsl:apply-templates/>
        </a>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="and"><xsl:text> </xsl:text><xsl:apply-templates/><xsl:text> </xsl:text></xsl:template>

  <!-- Synonyms: labels and comments in the row, the link lists as their own lines. -->
  <xsl:template match="Labels">
    <span class="Labels"><xsl:apply-templates/></span>
  </xsl:template>
  <xsl:template match="ls|lt|l">
    <span class="label"><xsl:apply-templates/></span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="Definition">
    <span class="Definition"><xsl:apply-templates/></span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="Comment|Context|Cite">
    <xsl:text> </xsl:text><span class="{local-name()}"><xsl:apply-templates/></span>
  </xsl:template>
  <xsl:template match="Links|LinkSense|Link">
    <div class="Links">см.&#160;<xsl:apply-templates/></div>
  </xsl:template>
  <xsl:template match="PhraseLinks">
    <div class="PhraseLinks">выражения:&#160;<xsl:apply-templates/></div>
  </xsl:template>
  <xsl:template match="CloseHeadwords">
    <div class="CloseHeadwords">близкие:&#160;<xsl:apply-templates/></div>
  </xsl:template>
  <!-- Antonyms stand apart from the synonyms: their own block, never "w", so that no
       marking or list takes them for synonyms. -->
  <xsl:template match="Antonyms">
    <span class="Antonyms">
      <!-- The brief and minimal levels drop the relation labels: an antonym keeps its
           own, or it would read as one more synonym. -->
      <xsl:if test="not(../Labels)">
        <span class="label">антоним</span><xsl:text> </xsl:text>
      </xsl:if>
      <xsl:apply-templates/>
    </span>
  </xsl:template>
  <xsl:template match="ant">
    <xsl:if test="preceding-sibling::*[1][self::ant]">, </xsl:if>
    <b class="ant"><xsl:apply-templates/></b>
  </xsl:template>
  <!-- A word's own label (style, grammar, government) follows it inside the word. -->
  <xsl:template match="w/ls|w/wGram|w/gov|ant/ls|ant/wGram|ant/gov" priority="2">
    <xsl:text> </xsl:text><span class="label"><xsl:apply-templates/></span>
  </xsl:template>
  <!-- The labels the brief and minimal levels keep (the card maker copies them): a
       sense's relation or register, and a word's register, which change what the words
       mean; without them a similar term reads as a synonym. -->
  <xsl:template match="SenseLabel">
    <span class="label"><xsl:apply-templates/></span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="w/WordLabel|ant/WordLabel" priority="2">
    <xsl:text> </xsl:text><span class="label"><xsl:apply-templates/></span>
  </xsl:template>
  <xsl:template match="Sense/gov">
    <span class="gov">(<xsl:apply-templates/>)</span><xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="p|c">
    <span class="{local-name()}"><xsl:apply-templates/></span>
  </xsl:template>
</xsl:stylesheet>
