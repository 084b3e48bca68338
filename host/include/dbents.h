/// \file
/// Plain entities: block references, curves and text.
#pragma once
#include "dbmain.h"

/// A placement of a block: position, scale, rotation about the normal.
class AcDbBlockReference : public AcDbEntity {
 public:
  /// A new reference: no block, position at the origin, scale 1, rotation 0, normal Z.
  AcDbBlockReference();
  /// A new reference of the block at position (the id is not checked until the
  /// reference enters a database, which refuses a block of another one).
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  /// The runtime class of AcDbBlockReference.
  static AcRxClass* desc();
  /// p as an AcDbBlockReference, or null when it is none.
  static AcDbBlockReference* cast(const AcRxObject* p);
  /// The runtime class of AcDbBlockReference.
  AcRxClass* isA() const override;
  /// Destroys the reference (see AcDbObject for who deletes an object).
  ~AcDbBlockReference() override;

  /// The id of the block placed; null when none is given.
  /// \readrule
  /// \faultable{blockTableRecord}
  AcDbObjectId blockTableRecord() const;
  /// Sets the block placed; the null id is taken (a reference not yet given its block).
  /// \return eOk; eWrongObjectType for an id of an object that is no block;
  ///         eWrongDatabase for an id of another database or of one already deleted
  ///         (the latter a contract violation); the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
  /// The insertion point.
  /// \readrule
  AcGePoint3d position() const;
  /// Sets the insertion point.
  /// \return eOk; eInvalidInput for a point that is not finite; the write open's statuses.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  /// The scale factors along the block's axes.
  /// \readrule
  AcGeScale3d scaleFactors() const;
  /// Sets the scale factors.
  /// \return eOk; eInvalidInput for a factor of 0; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  /// The rotation about the normal, in radians.
  /// \readrule
  double rotation() const;
  /// Sets the rotation about the normal, in radians.
  /// \return eOk; eInvalidInput for an angle that is not finite; the write open's statuses.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setRotation(double angle);
  /// The normal of the reference's plane (a unit vector).
  /// \readrule
  AcGeVector3d normal() const;
  /// Sets the normal.
  /// \return eOk; eInvalidInput for a vector of zero length; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  /// The transform from the block's coordinates into the reference's space:
  /// T(position) * N * Rz(rotation) * S(scale) * T(-origin of the block).
  /// \readrule
  AcGeMatrix3d blockTransform() const;

  /// Moves the reference: the transform's images of its scaled axes give the new
  /// position, normal, rotation and scale (a mirror gives a negative scale).
  /// \return eOk; eDegenerateGeometry when the transform flattens the reference's
  ///         plane; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  /// Reads the entity's data, then block, position, scale, rotation and normal.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the entity's data, then block, position, scale, rotation and normal.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  // An id, not a pointer, so it outlasts any open or close of the block. blockTransform also
  // depends on the origin of this block.
  AcDbObjectId mBlock;
  // Example for the fields below: with block origin (1,0,0), scale 2, rotation pi/2, normal Z and
  // position (10,0,0), block point (3,0,0) becomes (2,0,0), then (4,0,0), then (0,4,0), and ends
  // at (10,4,0).
  AcGePoint3d mPosition;
  AcGeScale3d mScale;
  double mRotation = 0;
  AcGeVector3d mNormal{0, 0, 1};
};

/// The base of the curves: lines, circles and arcs.
class AcDbCurve : public AcDbEntity {
 public:
  /// The runtime class of AcDbCurve.
  static AcRxClass* desc();
  /// p as an AcDbCurve, or null when it is none.
  static AcDbCurve* cast(const AcRxObject* p);
  /// The runtime class of AcDbCurve.
  AcRxClass* isA() const override;

 protected:
  /// A new curve, in no database.
  AcDbCurve();
};

/// A straight line from a start point to an end point.
class AcDbLine : public AcDbCurve {
 public:
  /// A new line from the origin to the origin.
  AcDbLine();
  /// A new line from start to end (the points are not checked here, as the setters check them).
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
  /// The runtime class of AcDbLine.
  static AcRxClass* desc();
  /// p as an AcDbLine, or null when it is none.
  static AcDbLine* cast(const AcRxObject* p);
  /// The runtime class of AcDbLine.
  AcRxClass* isA() const override;

  /// The start point.
  /// \readrule
  AcGePoint3d startPoint() const;
  /// Sets the start point.
  /// \return eOk; the write open's statuses; eInvalidInput for a point that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
  /// The end point.
  /// \readrule
  AcGePoint3d endPoint() const;
  /// Sets the end point.
  /// \return eOk; the write open's statuses; eInvalidInput for a point that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);

  /// Moves both points by any finite transform.
  /// \return eOk; eInvalidInput for a transform, or a moved point, that is not
  ///         finite; the write open's statuses.
  /// \writerule
  /// \faultable{transformBy}
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  /// Reads the entity's data, then start and end.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the entity's data, then start and end.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mStart, mEnd;
};

/// A circle: a center, the normal of its plane and a radius above 0.
class AcDbCircle : public AcDbCurve {
 public:
  /// A new circle at the origin, normal Z, radius 0: give it a radius with setRadius.
  AcDbCircle();
  /// A new circle; a normal of zero length is Z, another is made a unit vector. The
  /// center and radius are not checked here, as setCenter and setRadius check them.
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  /// The runtime class of AcDbCircle.
  static AcRxClass* desc();
  /// p as an AcDbCircle, or null when it is none.
  static AcDbCircle* cast(const AcRxObject* p);
  /// The runtime class of AcDbCircle.
  AcRxClass* isA() const override;

  /// The center.
  /// \readrule
  AcGePoint3d center() const;
  /// Sets the center.
  /// \return eOk; the write open's statuses; eInvalidInput for a point that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setCenter(const AcGePoint3d& c);
  /// The radius.
  /// \readrule
  double radius() const;
  /// Sets the radius, which must be above 0 and finite.
  /// \return eOk; eInvalidInput for a radius of 0 or less (a status only) or one
  ///         that is not finite (also a contract violation), the radius kept; the
  ///         write open's statuses.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setRadius(double r);
  /// The normal of the circle's plane (a unit vector).
  /// \readrule
  AcGeVector3d normal() const;
  /// Sets the normal, made a unit vector.
  /// \return eOk; eInvalidInput for a vector of zero length; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);

  /// Moves the circle by a uniformly scaled, orthogonal transform.
  /// \return eOk; eCannotScaleNonUniformly under a transform that is not uniformly
  ///         scaled and orthogonal (or not finite); eInvalidInput when a moved value
  ///         is not finite; the write open's statuses. Nothing changes on a failure.
  /// \writerule
  /// \faultable{transformBy}
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  /// Reads the entity's data, then center, radius and normal.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the entity's data, then center, radius and normal.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mCenter;
  AcGeVector3d mNormal{0, 0, 1};
  double mRadius = 0;
};

/// An arc: a circle's center, normal and radius, and the angles it runs between,
/// counter-clockwise about the normal.
class AcDbArc : public AcDbCurve {
 public:
  /// A new arc at the origin, normal Z, radius 0, angles 0: give it a radius with setRadius.
  AcDbArc();
  /// A new arc; a normal of zero length is Z, another is made a unit vector. The
  /// center, radius and angles are not checked here, as the setters check them.
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
          double startAngle, double endAngle);
  /// The runtime class of AcDbArc.
  static AcRxClass* desc();
  /// p as an AcDbArc, or null when it is none.
  static AcDbArc* cast(const AcRxObject* p);
  /// The runtime class of AcDbArc.
  AcRxClass* isA() const override;

  /// The center.
  /// \readrule
  AcGePoint3d center() const;
  /// Sets the center.
  /// \return eOk; the write open's statuses; eInvalidInput for a point that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setCenter(const AcGePoint3d& c);
  /// The radius.
  /// \readrule
  double radius() const;
  /// Sets the radius, which must be above 0 and finite.
  /// \return eOk; eInvalidInput for a radius of 0 or less (a status only) or one
  ///         that is not finite (also a contract violation), the radius kept; the
  ///         write open's statuses.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setRadius(double r);
  /// The normal of the arc's plane (a unit vector).
  /// \readrule
  AcGeVector3d normal() const;
  /// Sets the normal, made a unit vector.
  /// \return eOk; eInvalidInput for a vector of zero length; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  /// The start angle: radians, counter-clockwise about the normal.
  /// \readrule
  double startAngle() const;
  /// Sets the start angle, in radians.
  /// \return eOk; the write open's statuses; eInvalidInput for an angle that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setStartAngle(double a);
  /// The end angle: radians, counter-clockwise about the normal.
  /// \readrule
  double endAngle() const;
  /// Sets the end angle, in radians.
  /// \return eOk; the write open's statuses; eInvalidInput for an angle that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setEndAngle(double a);

  /// Moves the arc by a uniformly scaled, orthogonal transform; a mirror keeps the
  /// sweep counter-clockwise about the new normal.
  /// \return eOk; eCannotScaleNonUniformly under a transform that is not uniformly
  ///         scaled and orthogonal (or not finite); eInvalidInput when a moved value
  ///         is not finite; the write open's statuses. Nothing changes on a failure.
  /// \writerule
  /// \faultable{transformBy}
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  /// Reads the entity's data, then center, radius, angles and normal.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the entity's data, then center, radius, angles and normal.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mCenter;
  AcGeVector3d mNormal{0, 0, 1};
  double mRadius = 0, mStartAngle = 0, mEndAngle = 0;
};

/// A single line of text at a position, of a height.
class AcDbText : public AcDbEntity {
 public:
  /// A new, empty text at the origin, height 1.
  AcDbText();
  /// A new text; the string is copied (null is empty).
  AcDbText(const AcGePoint3d& position, const char* text, double height);
  /// The runtime class of AcDbText.
  static AcRxClass* desc();
  /// p as an AcDbText, or null when it is none.
  static AcDbText* cast(const AcRxObject* p);
  /// The runtime class of AcDbText.
  AcRxClass* isA() const override;
  /// Destroys the text and its string (see AcDbObject for who deletes an object).
  ~AcDbText() override;

  /// The insertion point.
  /// \readrule
  AcGePoint3d position() const;
  /// Sets the insertion point.
  /// \return eOk; the write open's statuses; eInvalidInput for a point that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  /// The height.
  /// \readrule
  double height() const;
  /// Sets the height.
  /// \return eOk; the write open's statuses; eInvalidInput for a height that is not finite.
  /// \writerule
  /// \finiterule
  Acad::ErrorStatus setHeight(double h);
  /// The string, lent by the host: valid until the text changes or goes, never freed.
  /// \readrule
  /// \lent
  const char* textStringConst() const;
  /// Sets the string, copied (null is empty).
  /// \return eOk; the write open's statuses; eInvalidInput for text that is not UTF-8.
  /// \writerule
  /// \textrule
  Acad::ErrorStatus setTextString(const char* text);

  /// Moves the position by the transform and scales the height by its scale().
  /// \return eOk; the write open's statuses.
  /// \writerule
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  /// Reads the entity's data, then position, height and string.
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  /// Writes the entity's data, then position, height and string.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mPosition;
  double mHeight = 1;
  char* mText = nullptr;
};
